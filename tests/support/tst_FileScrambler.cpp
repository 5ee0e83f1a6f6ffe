/*
 * Checks the byte scrambler and its key setup against a reference written here in 64-bit
 * arithmetic, then checks the stream behaviour built on top of it. RefAccumulate models one
 * accumulator step. RefKeySetup chains 256 of those steps and a swap pass into a full state, and
 * KeyForScratch builds keys that push that accumulator past 2^31 and past the modulus. The later
 * slots use the library's state record directly: each ScrambleBytes call advances a state from
 * ScrambleKeySetup, so the order of calls on one record matters. The fixed vectors pin the format
 * of the shipped files.
 */
#include "support/FileScrambler.h"
#include "support/ScrambleKeys.h"
#include "support/TFillerGenerator.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cstdint>

using namespace FileScrambler;

namespace {

// Both constants are taken from ScrambleKeys, so the reference follows them;
// accumulatorAgainstReference pins cM at 48271.
constexpr std::int64_t cM = ScrambleKeys::cKeySetupMultiplier;
constexpr std::int64_t cP = ScrambleKeys::cKeySetupModulus;

// Reference of the accumulator step in 64-bit arithmetic: the sum reduced to 32 bits
// two's complement by hand, then the truncating remainder. Reports what happened.
std::int32_t RefAccumulate(std::int32_t intAcc, int intK, bool& bolWrapped, bool& bolReduced) {
    // Worked example: acc 1000 and k 255 give 1000 + 12309105 = 12310105. That is below both 2^31
    // and the modulus, so neither flag is set and the value comes back unchanged.
    const std::int64_t intSum = std::int64_t(intAcc) + std::int64_t(intK) * cM;
    // Keeping the low 32 bits, and subtracting 2^32 when bit 31 is set, gives the value a 32-bit
    // signed add would produce. From INT32_MAX with k 1, the sum 2147531918 becomes -2147435378.
    std::int64_t intWrapped = intSum & 0xFFFFFFFFLL;
    if (intWrapped >= (1LL << 31)) {
        intWrapped -= 1LL << 32;
    }
    // The flags are or-ed in and never cleared, so one run of RefKeySetup reports whether any of
    // its 256 steps wrapped or was reduced.
    bolWrapped = bolWrapped || intWrapped != intSum;
    // Written as a - (a / p) * p, so the remainder truncates toward zero and keeps the sign of the
    // wrapped value, as C++ % does. Continuing the example, -2147435378 / 2146435069 is -1, so the
    // result is -1000309. From cP - 10 with k 1, the sum cP + 48261 stays below 2^31 and reduces
    // to 48261.
    const std::int64_t intRem = intWrapped - (intWrapped / cP) * cP;
    bolReduced = bolReduced || intRem != intWrapped;
    return std::int32_t(intRem);
}

// Pairs the expected state with whether any accumulator step wrapped or was reduced, so
// keySetupAtTheLimits can count how often the limits were reached.
struct TRefSetup {
    TScrambleStateRec recState;
    bool bolWrapped = false;
    bool bolReduced = false;
};

// Key setup written out step by step, with the 64-bit accumulator reference.
TRefSetup RefKeySetup(const QByteArray& bytKey) {
    TRefSetup recRef;
    // Scratch values K[n], kept for the swap pass. Each is a key byte XOR the accumulator's low
    // byte, so it lies in 0..255 even when the accumulator is negative.
    int intK[256];
    std::int32_t intA = 0;
    for (int n = 0; n < 256; ++n) {
        recRef.recState.bytS[n] = quint8(n);
        // The key repeats cyclically; its size is the divisor here, so callers pass a non-empty
        // key.
        intK[n] = quint8(bytKey[n % bytKey.size()]) ^ (intA & 0xFF);
        // Because of the +1 after each step, the accumulator moves even when K[n] is zero.
        intA = RefAccumulate(intA, intK[n], recRef.bolWrapped, recRef.bolReduced) + 1;
    }
    // bytF takes bits 8..15 of the final accumulator, while the starting swap index below takes
    // bits 0..7. bytI and bytJ are not set here.
    recRef.recState.bytF = quint8((intA >> 8) & 0xFF);
    int intX = intA & 0xFF;
    for (int n = 0; n < 256; ++n) {
        const quint8 bytC = recRef.recState.bytS[n];
        // All three terms are non-negative, so the index stays within 0..255.
        intX = (intX + bytC + intK[n]) % 256;
        // Swaps S[n] and S[intX]; a series of swaps leaves S a permutation of 0..255, which
        // keySetupAtTheLimits checks.
        recRef.recState.bytS[n] = recRef.recState.bytS[intX];
        recRef.recState.bytS[intX] = bytC;
    }
    return recRef;
}

// A 256-byte key whose scratch bytes K[n] are chosen freely (each key byte is the wanted K
// XOR the accumulator's low byte), so the accumulator can be driven to its limits.
QByteArray KeyForScratch(QRandomGenerator& rng, int intLow) {
    QByteArray bytKey(256, '\0');
    std::int32_t intA = 0;
    bool bolDummy = false;
    for (int n = 0; n < 256; ++n) {
        // With intLow 200, each step adds at least 200 * 48271 = 9654200, and about 10.98 million
        // on average. Over 256 steps the accumulator usually travels well past 2^31, so it must
        // wrap and be reduced along the way.
        const int intK = rng.bounded(intLow, 256);
        // Inverts the XOR done in RefKeySetup: with the same accumulator, this key byte gives back
        // exactly intK at that step.
        bytKey[n] = char(intK ^ (intA & 0xFF));
        // Must mirror RefKeySetup step for step so the accumulator stays in sync; the flags are
        // not needed, so both refer to one dummy.
        intA = RefAccumulate(intA, intK, bolDummy, bolDummy) + 1;
    }
    return bytKey;
}

// Compares every field of the state record, so a difference in the index bytes or in bytF fails
// the check even when S agrees.
bool SameState(const TScrambleStateRec& recA, const TScrambleStateRec& recB) {
    return std::equal(std::begin(recA.bytS), std::end(recA.bytS), std::begin(recB.bytS)) &&
           recA.bytI == recB.bytI && recA.bytJ == recB.bytJ && recA.bytF == recB.bytF;
}

QByteArray RandomBytes(QRandomGenerator& rng, int intCount) {
    QByteArray bytData(intCount, '\0');
    for (char& chrByte : bytData) {
        chrByte = char(rng.bounded(256));
    }
    return bytData;
}

// Writes the low byte first, then the high byte, for each UTF-16 code unit; surrogate halves are
// written as they stand.
QByteArray Utf16Le(const QString& strText) {
    QByteArray bytData;
    for (const QChar chrChar : strText) {
        bytData.append(char(chrChar.unicode() & 0xFF));
        bytData.append(char(chrChar.unicode() >> 8));
    }
    return bytData;
}

} // namespace

class TestFileScrambler : public QObject {
    Q_OBJECT

private slots:
    void accumulatorAtTheWrap_data();
    void accumulatorAtTheWrap();
    void accumulatorAgainstReference();
    void keySetupAtTheLimits();
    void roundTrip_data();
    void roundTrip();
    void piecesEqualWholeStream();
    void firstDifferenceStaysInPlace_data();
    void firstDifferenceStaysInPlace();
    void keysMatter();
    void clearState();
    void wideForm();
    void fixedFormatVectors();
    void fillerGenerator();
};

void TestFileScrambler::accumulatorAtTheWrap_data() {
    QTest::addColumn<int>("acc");
    QTest::addColumn<int>("key");

    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("plain sum") << 1000 << 255;
    QTest::newRow("just below the modulus") << int(cP - 1) << 0;
    QTest::newRow("remainder") << int(cP - 10) << 1;
    QTest::newRow("int max, no key") << INT32_MAX << 0;
    QTest::newRow("wrap from int max") << INT32_MAX << 1;
    QTest::newRow("wrap, largest step") << INT32_MAX << 255;
    QTest::newRow("wrap from below the modulus") << int(cP - 1) << 255;
    QTest::newRow("negative") << -5 << 0;
    QTest::newRow("int min") << INT32_MIN << 0;
    QTest::newRow("int min plus step") << INT32_MIN << 255;
}

void TestFileScrambler::accumulatorAtTheWrap() {
    QFETCH(int, acc);
    QFETCH(int, key);
    bool bolWrapped = false;
    bool bolReduced = false;
    // Both sides get the same inputs; the key is passed as quint8 to the library and as int to the
    // reference, which matches for 0..255.
    QCOMPARE(KeySetupAccumulate(acc, quint8(key)), RefAccumulate(acc, key, bolWrapped, bolReduced));
}

void TestFileScrambler::accumulatorAgainstReference() {
    // One value worked out by hand: INT32_MAX + 255 * 48271 wraps to -2135174544, whose
    // truncating remainder by 2146435069 is the value itself (negative, smaller in size).
    QCOMPARE(cM, 48271);
    QCOMPARE(KeySetupAccumulate(INT32_MAX, 255), -2135174544);
    // The fixed seed makes a failure repeat with the same inputs; generate() covers the whole
    // 32-bit range, negative accumulators included.
    QRandomGenerator rng(2024);
    for (int n = 0; n < 20000; ++n) {
        const std::int32_t intAcc = std::int32_t(rng.generate());
        const int intK = rng.bounded(256);
        bool bolWrapped = false;
        bool bolReduced = false;
        QCOMPARE(KeySetupAccumulate(intAcc, quint8(intK)),
                 RefAccumulate(intAcc, intK, bolWrapped, bolReduced));
    }
}

// Keys that drive the accumulator past the modulus and past 2^31 during the key setup.
void TestFileScrambler::keySetupAtTheLimits() {
    QRandomGenerator rng(7);
    int intWrapped = 0;
    int intReduced = 0;
    // Stops after 400 keys, or earlier once both limits have each been seen three times.
    for (int n = 0; n < 400 && (intWrapped < 3 || intReduced < 3); ++n) {
        const QByteArray bytKey = KeyForScratch(rng, 200);
        const TRefSetup recRef = RefKeySetup(bytKey);
        intWrapped += recRef.bolWrapped ? 1 : 0;
        intReduced += recRef.bolReduced ? 1 : 0;
        // The state is compared for every key, not only for the keys that reach a limit.
        QVERIFY(SameState(ScrambleKeySetup(bytKey), recRef.recState));
    }
    QVERIFY(intWrapped >= 3);
    QVERIFY(intReduced >= 3);
    // Ordinary keys, the fixed keys among them.
    for (const QByteArray& bytKey :
         {ScrambleKeys::LanguageFileKey(), ScrambleKeys::FillerSeed(), QByteArray("k")}) {
        const TScrambleStateRec recState = ScrambleKeySetup(bytKey);
        QVERIFY(SameState(recState, RefKeySetup(bytKey).recState));
        // S is a permutation.
        QList<int> intlSeen(256, 0);
        for (const quint8 bytValue : recState.bytS) {
            ++intlSeen[bytValue];
        }
        // Each of the 256 values appearing exactly once means no value is missing or doubled.
        QCOMPARE(intlSeen.count(1), 256);
    }
    // An empty key counts as a single zero byte.
    QVERIFY(SameState(ScrambleKeySetup(QByteArray()), ScrambleKeySetup(QByteArray(1, '\0'))));
}

void TestFileScrambler::roundTrip_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<int>("length");

    QTest::newRow("language key, empty") << ScrambleKeys::LanguageFileKey() << 0;
    QTest::newRow("language key, one byte") << ScrambleKeys::LanguageFileKey() << 1;
    QTest::newRow("language key, 64 kB") << ScrambleKeys::LanguageFileKey() << 65536;
    QTest::newRow("one-byte key") << QByteArray("\xFF") << 1000;
    QTest::newRow("long key") << QByteArray(700, 'x') << 513;
}

void TestFileScrambler::roundTrip() {
    QFETCH(QByteArray, key);
    QFETCH(int, length);
    // Seeded by the length, so each row gets its own data, and the same data on every run.
    QRandomGenerator rng(length);
    const QByteArray bytPlain = RandomBytes(rng, length);
    const QByteArray bytScrambled = ScrambleBytes(bytPlain, key);
    QCOMPARE(bytScrambled.size(), bytPlain.size());
    // For very short inputs an unchanged output could happen by chance, so the difference is
    // checked only above 16 bytes.
    if (length > 16) {
        QVERIFY(bytScrambled != bytPlain);
    }
    QCOMPARE(UnscrambleBytes(bytScrambled, key), bytPlain);

    // A fresh state from the same key; the state-based overload must give the same result as the
    // key-based one.
    TScrambleStateRec recState = ScrambleKeySetup(key);
    QCOMPARE(UnscrambleBytes(recState, bytScrambled), bytPlain);
}

void TestFileScrambler::piecesEqualWholeStream() {
    QRandomGenerator rng(5);
    const QByteArray bytPlain = RandomBytes(rng, 3000);
    const QByteArray bytKey("Schl\xFC"
                            "ssel");
    TScrambleStateRec recState = ScrambleKeySetup(bytKey);
    QByteArray bytPieces;
    // 3000 bytes in steps of 577 make five full pieces and a last piece of 115 bytes. The state
    // record carries on between calls, so the pieces must join into the whole-stream output.
    for (qsizetype intPos = 0; intPos < bytPlain.size(); intPos += 577) {
        bytPieces += ScrambleBytes(recState, bytPlain.mid(intPos, 577));
    }
    QCOMPARE(bytPieces, ScrambleBytes(bytPlain, bytKey));
}

void TestFileScrambler::firstDifferenceStaysInPlace_data() {
    QTest::addColumn<int>("position");
    QTest::newRow("first byte") << 0;
    QTest::newRow("second byte") << 1;
    QTest::newRow("middle") << 300;
    QTest::newRow("last byte") << 999;
}

void TestFileScrambler::firstDifferenceStaysInPlace() {
    QFETCH(int, position);
    QRandomGenerator rng(11);
    const QByteArray bytA = RandomBytes(rng, 1000);
    QByteArray bytB = bytA;
    // XOR with 0x5A always changes the byte, so the two plain texts agree exactly up to position.
    bytB[position] = char(bytB[position] ^ 0x5A);
    for (int n = position + 1; n < bytB.size(); ++n) {
        bytB[n] = char(rng.bounded(256));
    }
    const QByteArray bytKey = ScrambleKeys::LanguageFileKey();
    const QByteArray bytScrA = ScrambleBytes(bytA, bytKey);
    const QByteArray bytScrB = ScrambleBytes(bytB, bytKey);
    // Output before the first changed byte depends only on the key and the earlier bytes, so it
    // must agree.
    QCOMPARE(bytScrA.left(position), bytScrB.left(position));
    QVERIFY(bytScrA[position] != bytScrB[position]);
    // With the plain byte folded into the feedback, the streams part from there on.
    if (position < 900) {
        QVERIFY(bytScrA.mid(position + 1, 64) != bytScrB.mid(position + 1, 64));
    }
}

void TestFileScrambler::keysMatter() {
    const QByteArray bytPlain(200, 'A');
    const QByteArray bytKeyA = ScrambleKeys::LanguageFileKey();
    QByteArray bytKeyB = bytKeyA;
    // The language key has 136 bytes (see fixedFormatVectors), so index 135 flips the low bit of
    // its last byte.
    bytKeyB[135] = char(bytKeyB[135] ^ 1);
    const QByteArray bytScrA = ScrambleBytes(bytPlain, bytKeyA);
    QVERIFY(bytScrA != ScrambleBytes(bytPlain, bytKeyB));
    // Unscrambling with the wrong key must not give the plain text back.
    QVERIFY(UnscrambleBytes(bytScrA, bytKeyB) != bytPlain);
    QCOMPARE(ScrambleBytes(bytPlain, bytKeyA), bytScrA); // deterministic
}

void TestFileScrambler::clearState() {
    TScrambleStateRec recState = ScrambleKeySetup("abc");
    // Advances the state first, so the check covers a state that has been used, not only a fresh
    // key setup.
    ScrambleBytes(recState, "data");
    ClearState(recState);
    // Reads the record as raw bytes, so every byte, padding included, must be zero after
    // ClearState.
    const auto* pbytRaw = reinterpret_cast<const quint8*>(&recState);
    for (std::size_t n = 0; n < sizeof(recState); ++n) {
        QCOMPARE(pbytRaw[n], quint8(0));
    }
}

void TestFileScrambler::wideForm() {
    const QString strKey = ScrambleKeys::ChannelFileKey();
    // The text holds a character outside the BMP (a surrogate pair), a lone high surrogate and a
    // NUL. The wide form must therefore treat UTF-16 code units as raw data and keep their count.
    const QString strText = QString::fromUtf8("Kanal;14070.000;\"Öl\" ") +
                            QString::fromUcs4(U"\U0001F4E1") + QChar(0xD800) + QChar(0);
    const QString strScrambled = ScrambleWide(strText, strKey);
    QCOMPARE(strScrambled.size(), strText.size());
    QVERIFY(strScrambled != strText);
    QCOMPARE(UnscrambleWide(strScrambled, strKey), strText);
    // Text and key are taken as UTF-16 little-endian bytes.
    QCOMPARE(Utf16Le(strScrambled), ScrambleBytes(Utf16Le(strText), Utf16Le(strKey)));
    // A different fixed key must not undo the scrambling.
    QVERIFY(UnscrambleWide(strScrambled, ScrambleKeys::DxccFileKey()) != strText);
    QCOMPARE(ScrambleWide(QString(), strKey), QString());
}

// The fixed keys and constants define the files the program ships and reads: a change here
// makes every existing file unreadable.
void TestFileScrambler::fixedFormatVectors() {
    // The fixed keys are checked by size and by byte classes, not by content: 127 printable ASCII
    // bytes and 9 bytes at 0xC0 or above account for all 136.
    QCOMPARE(ScrambleKeys::LanguageFileKey().size(), 136);
    int intAscii = 0;
    int intAccented = 0;
    for (const char chrByte : ScrambleKeys::LanguageFileKey()) {
        const quint8 bytCode = quint8(chrByte);
        intAscii += (bytCode >= 0x20 && bytCode <= 0x7E) ? 1 : 0;
        intAccented += bytCode >= 0xC0 ? 1 : 0;
    }
    QCOMPARE(intAscii, 127);
    QCOMPARE(intAccented, 9);
    QCOMPARE(ScrambleKeys::FillerSeed().size(), 16);
    QVERIFY(ScrambleKeys::ChannelFileKey() != ScrambleKeys::DxccFileKey());

    // Expected hex outputs. Any change to the key setup, the scrambling steps or the keys changes
    // them.
    QCOMPARE(
        ScrambleBytes("###VESKA-SPK-HEADER###;01012024", ScrambleKeys::LanguageFileKey()).toHex(),
        QByteArray("1f7d4c7d60d4acfefdd24018ac4746f6e86f6aea4ad86862a54bd2faa1c077"));
    QCOMPARE(Utf16Le(ScrambleWide("Kanal 1", ScrambleKeys::ChannelFileKey())).toHex(),
             QByteArray("cd55da3ba0d0bc100007c494fd8b"));
    QCOMPARE(Utf16Le(ScrambleWide("DL;Germany", ScrambleKeys::DxccFileKey())).toHex(),
             QByteArray("b25a80f506143aaeb3b4f8c757e60eca1b6f7156"));
    // A default-built generator starts from the fixed seed, so its first bytes are fixed too.
    TFillerGenerator genFiller;
    QCOMPARE(genFiller.FillerBytes(16).toHex(), QByteArray("208656796f0f40e007cc5331dd1605c1"));
}

void TestFileScrambler::fillerGenerator() {
    TFillerGenerator genA;
    TFillerGenerator genB;
    const QByteArray bytWhole = genA.FillerBytes(64);
    QCOMPARE(bytWhole.size(), 64);
    // The stream goes on across calls.
    QByteArray bytPieces = genB.FillerBytes(10);
    bytPieces += genB.FillerBytes(54);
    // 10 + 54 bytes from genB must equal the 64 bytes genA gave in one call.
    QCOMPARE(bytPieces, bytWhole);
    // genA has moved on, so its next 64 bytes differ from its first 64.
    QVERIFY(genA.FillerBytes(64) != bytWhole);
    QCOMPARE(genA.FillerBytes(0), QByteArray());
    // Zero and negative counts give an empty array instead of failing.
    QCOMPARE(genA.FillerBytes(-3), QByteArray());

    // A different seed gives a different stream.
    TFillerGenerator genOther(QByteArray("another seed"));
    QVERIFY(genOther.FillerBytes(64) != bytWhole);

    // The bytes are spread over the whole range.
    QList<int> intlSeen(256, 0);
    for (const char chrByte : genA.FillerBytes(4096)) {
        ++intlSeen[quint8(chrByte)];
    }
    // 4096 bytes give 16 per value on average; fewer than 8 of the 256 values may be missing.
    QVERIFY(intlSeen.count(0) < 8);
}

QTEST_GUILESS_MAIN(TestFileScrambler)
#include "tst_FileScrambler.moc"
