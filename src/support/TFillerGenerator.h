#pragma once
// Filler bytes for the start of scrambled files: a scrambler state of its own, prepared once
// from a fixed seed and stirred for every byte. One instance, owned by the application.

#include "support/FileScrambler.h"

#include <QByteArray>

class TFillerGenerator {
public:
    // Prepared from the fixed filler seed.
    TFillerGenerator();
    // Prepared from another seed (tests, tools).
    explicit TFillerGenerator(const QByteArray& bytSeed);
    ~TFillerGenerator();

    TFillerGenerator(const TFillerGenerator&) = delete;
    TFillerGenerator& operator=(const TFillerGenerator&) = delete;

    // The next intCount filler bytes; empty for a count below 1.
    QByteArray FillerBytes(int intCount);

private:
    TScrambleStateRec m_recState;
};
