#pragma once
// Byte-stream scrambler of the program's protected files (language files, channel files, DXCC
// prefix file). A state is prepared from a key, runs over one stream, and is cleared when the
// stream is done. Scrambling and unscrambling use the same step; each folds the plain byte
// into the feedback byte, so one inverts the other under the same key, and two streams that
// first differ at byte p give outputs that are equal before p and differ at p.

#include <QByteArray>
#include <QString>

#include <cstdint>

// 259 bytes: the table S, the indices i and j, the feedback byte f.
struct TScrambleStateRec {
    quint8 bytS[256] = {};
    quint8 bytI = 0;
    quint8 bytJ = 0;
    quint8 bytF = 0;
};
static_assert(sizeof(TScrambleStateRec) == 259);

namespace FileScrambler {

// One step of the key setup's accumulator: (a + intKeyByte * M) with 32-bit wrap-around,
// then the remainder by P with the sign of the dividend. (The caller adds 1 afterwards.)
std::int32_t KeySetupAccumulate(std::int32_t intAcc, quint8 bytKeyByte);

// A state prepared from the key bytes. An empty key counts as the single byte 0.
TScrambleStateRec ScrambleKeySetup(const QByteArray& bytKey);

// Sets all 259 bytes of the state to zero.
void ClearState(TScrambleStateRec& recState);

// Runs the state over the bytes; the result has the same length. A stream may be processed in
// pieces with the same state.
QByteArray ScrambleBytes(TScrambleStateRec& recState, const QByteArray& bytPlain);
QByteArray UnscrambleBytes(TScrambleStateRec& recState, const QByteArray& bytScrambled);

// One whole stream under a key: fresh state, run, state cleared.
QByteArray ScrambleBytes(const QByteArray& bytPlain, const QByteArray& bytKey);
QByteArray UnscrambleBytes(const QByteArray& bytScrambled, const QByteArray& bytKey);

// Wide form: text and key taken as their UTF-16 little-endian bytes (two per character, low
// byte first); the result is a UTF-16 text of the same length (it may hold any code unit,
// lone surrogates included). Fresh state per call, cleared afterwards.
QString ScrambleWide(const QString& strText, const QString& strKey);
QString UnscrambleWide(const QString& strText, const QString& strKey);

// One scrambling step with the state's own table as input: byte n is read from S[n] after the
// step has updated S, and the output is written back to S[n]. Used by the filler generator.
void StirState(TScrambleStateRec& recState);

} // namespace FileScrambler
