/*
 * A keyed byte scrambler whose state is a 256-byte table, two indices i and j, and a feedback byte
 * f. ScrambleKeySetup derives that state from the key. Each data byte is then XORed with the next
 * output of NextKeyByte, and the plain byte is folded into f, so later key bytes depend on all
 * earlier plain bytes. Unscrambling must start from the same key, process the same bytes in the
 * same order, and make StirState calls at the same points. The wide functions map text to UTF-16LE
 * bytes and back.
 */
#include "support/FileScrambler.h"

#include "support/ScrambleKeys.h"

#include <algorithm>

namespace FileScrambler {

// A positive modulus keeps % defined, and one below INT32_MAX keeps the +1 in the key setup from
// overflowing.
static_assert(ScrambleKeys::cKeySetupMultiplier > 0 && ScrambleKeys::cKeySetupModulus > 0 &&
              ScrambleKeys::cKeySetupModulus < INT32_MAX);

namespace {

// One step: advances the state and returns the key byte z for the next data byte.
inline quint8 NextKeyByte(TScrambleStateRec& recState) {
    quint8* bytS = recState.bytS;
    recState.bytI = quint8(recState.bytI + 1);
    const quint8 bytT = bytS[recState.bytI];
    recState.bytJ = quint8(recState.bytJ + bytT);
    // When i == j the second assignment wins.
    bytS[recState.bytI] = quint8(bytS[recState.bytJ] ^ recState.bytF);
    // The two entries are overwritten with f mixed in rather than swapped.
    bytS[recState.bytJ] = quint8(bytT - recState.bytF);
    // The index wraps modulo 256 through quint8.
    return bytS[quint8(bytT + bytS[recState.bytI])];
}

QByteArray Utf16LeBytes(const QString& strText) {
    QByteArray bytResult(strText.size() * 2, Qt::Uninitialized);
    for (qsizetype n = 0; n < strText.size(); ++n) {
        const char16_t chrCode = strText[n].unicode();
        bytResult[2 * n] = char(chrCode & 0xFF);
        bytResult[2 * n + 1] = char(chrCode >> 8);
    }
    return bytResult;
}

QString Utf16LeText(const QByteArray& bytData) {
    QString strResult(bytData.size() / 2, Qt::Uninitialized);
    QChar* pchrOut = strResult.data();
    for (qsizetype n = 0; n < strResult.size(); ++n) {
        // An odd trailing byte is dropped, since the length is halved.
        pchrOut[n] = QChar(char16_t(quint8(bytData[2 * n]) | (quint8(bytData[2 * n + 1]) << 8)));
    }
    return strResult;
}

} // namespace

std::int32_t KeySetupAccumulate(std::int32_t intAcc, quint8 bytKeyByte) {
    // Unsigned arithmetic wraps by definition; the conversion back to signed is modular.
    const std::uint32_t intSum =
        std::uint32_t(intAcc) +
        std::uint32_t(bytKeyByte) * std::uint32_t(ScrambleKeys::cKeySetupMultiplier);
    const std::int32_t intWrapped = static_cast<std::int32_t>(intSum);
    return intWrapped % ScrambleKeys::cKeySetupModulus; // truncating, sign of the dividend
}

TScrambleStateRec ScrambleKeySetup(const QByteArray& bytKey) {
    static const QByteArray bytZeroKey(1, '\0');
    const QByteArray& bytUsedKey = bytKey.isEmpty() ? bytZeroKey : bytKey;
    const qsizetype intKeyLen = bytUsedKey.size();

    TScrambleStateRec recState;
    quint8 bytK[256];
    std::int32_t intAcc = 0;
    for (int n = 0; n < 256; ++n) {
        recState.bytS[n] = quint8(n);
        // The key repeats cyclically over the 256 positions, and each byte is XORed with the low
        // byte of the running sum. The uint32 cast takes those bits even when the sum is negative.
        bytK[n] = quint8(quint8(bytUsedKey[n % intKeyLen]) ^ quint8(std::uint32_t(intAcc) & 0xFF));
        intAcc = KeySetupAccumulate(intAcc, bytK[n]);
        // |intAcc| < P <= INT32_MAX here, so adding 1 cannot overflow.
        intAcc += 1;
    }
    recState.bytI = 0;
    recState.bytJ = 0;
    // f comes from bits 8..15 of the final sum and the starting x from bits 0..7.
    recState.bytF = quint8((std::uint32_t(intAcc) >> 8) & 0xFF);
    quint8 bytX = quint8(std::uint32_t(intAcc) & 0xFF);
    // This pass only swaps entries, so the table leaves setup as a permutation of 0..255.
    for (int n = 0; n < 256; ++n) {
        const quint8 bytC = recState.bytS[n];
        bytX = quint8(bytX + bytC + bytK[n]);
        recState.bytS[n] = recState.bytS[bytX];
        recState.bytS[bytX] = bytC;
    }
    // The derived key bytes are zeroed before the buffer goes out of scope.
    std::fill(std::begin(bytK), std::end(bytK), quint8(0));
    return recState;
}

void ClearState(TScrambleStateRec& recState) {
    std::fill(std::begin(recState.bytS), std::end(recState.bytS), quint8(0));
    recState.bytI = 0;
    recState.bytJ = 0;
    recState.bytF = 0;
}

QByteArray ScrambleBytes(TScrambleStateRec& recState, const QByteArray& bytPlain) {
    QByteArray bytResult(bytPlain.size(), Qt::Uninitialized);
    for (qsizetype n = 0; n < bytPlain.size(); ++n) {
        const quint8 bytPlainByte = quint8(bytPlain[n]);
        bytResult[n] = char(bytPlainByte ^ NextKeyByte(recState));
        // f takes the plain byte, which here is the input and in UnscrambleBytes the output, so
        // both sides update f the same way.
        recState.bytF ^= bytPlainByte;
    }
    return bytResult;
}

QByteArray UnscrambleBytes(TScrambleStateRec& recState, const QByteArray& bytScrambled) {
    QByteArray bytResult(bytScrambled.size(), Qt::Uninitialized);
    for (qsizetype n = 0; n < bytScrambled.size(); ++n) {
        const quint8 bytPlainByte = quint8(quint8(bytScrambled[n]) ^ NextKeyByte(recState));
        bytResult[n] = char(bytPlainByte);
        recState.bytF ^= bytPlainByte;
    }
    return bytResult;
}

QByteArray ScrambleBytes(const QByteArray& bytPlain, const QByteArray& bytKey) {
    TScrambleStateRec recState = ScrambleKeySetup(bytKey);
    QByteArray bytResult = ScrambleBytes(recState, bytPlain);
    ClearState(recState);
    return bytResult;
}

QByteArray UnscrambleBytes(const QByteArray& bytScrambled, const QByteArray& bytKey) {
    TScrambleStateRec recState = ScrambleKeySetup(bytKey);
    QByteArray bytResult = UnscrambleBytes(recState, bytScrambled);
    ClearState(recState);
    return bytResult;
}

QString ScrambleWide(const QString& strText, const QString& strKey) {
    // Each UTF-16 unit becomes two bytes, so the result can hold any 16-bit values, unpaired
    // surrogates included. The byte round trip keeps them.
    return Utf16LeText(ScrambleBytes(Utf16LeBytes(strText), Utf16LeBytes(strKey)));
}

QString UnscrambleWide(const QString& strText, const QString& strKey) {
    return Utf16LeText(UnscrambleBytes(Utf16LeBytes(strText), Utf16LeBytes(strKey)));
}

// Advances the state 256 steps without data, XORing each table entry with a key byte and folding
// its old value into f.
void StirState(TScrambleStateRec& recState) {
    for (int n = 0; n < 256; ++n) {
        const quint8 bytZ = NextKeyByte(recState);
        const quint8 bytInput = recState.bytS[n];
        recState.bytS[n] = quint8(bytInput ^ bytZ);
        recState.bytF ^= bytInput;
    }
}

} // namespace FileScrambler
