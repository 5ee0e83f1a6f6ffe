#pragma once
// The format and length of a RIFF wave file, read from its header. Files of the sound folder
// can be replaced by the operator, so the header is checked, never trusted.

#include <QByteArrayView>
#include <QString>

struct TWaveInfo {
    bool bolValid = false;
    int intFormat = 0; // 1 PCM, 3 IEEE float, 0xFFFE extensible
    int intChannels = 0;
    int intSampleRate = 0;
    int intBitsPerSample = 0;
    qint64 intDataBytes = 0; // sound data present in the file
    qint64 intDurationMs = 0;

    // bytHead: the start of the file (its chunk headers up to the data chunk); intFileSize: the
    // size of the whole file, which limits a data size that claims more.
    static TWaveInfo FromHeader(QByteArrayView bytHead, qint64 intFileSize);
    static TWaveInfo FromFile(const QString& strPath);

    // How much of a file is read to find the data chunk.
    static constexpr qint64 kHeadBytes = 64 * 1024;
};
