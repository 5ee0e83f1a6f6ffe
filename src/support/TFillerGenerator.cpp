/*
 * Makes a repeatable byte stream: FileScrambler sets up the state from the seed, and each byte is
 * bytS[0] after one stir. The stream continues across calls, so equal seeds give equal sequences.
 */
#include "support/TFillerGenerator.h"

#include "support/ScrambleKeys.h"

TFillerGenerator::TFillerGenerator() : TFillerGenerator(ScrambleKeys::FillerSeed()) {}

TFillerGenerator::TFillerGenerator(const QByteArray& bytSeed)
    : m_recState(FileScrambler::ScrambleKeySetup(bytSeed)) {}

TFillerGenerator::~TFillerGenerator() {
    FileScrambler::ClearState(m_recState);
}

QByteArray TFillerGenerator::FillerBytes(int intCount) {
    if (intCount < 1) {
        return QByteArray();
    }
    QByteArray bytResult(intCount, Qt::Uninitialized);
    for (int n = 0; n < intCount; ++n) {
        FileScrambler::StirState(m_recState);
        bytResult[n] = char(m_recState.bytS[0]);
    }
    return bytResult;
}
