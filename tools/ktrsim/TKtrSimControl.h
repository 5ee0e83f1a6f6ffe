#pragma once
// Control lines that script a running simulator from outside (the ktrsim program reads them
// from its standard input), one action per line.

#include <QByteArray>
#include <QString>

class TKtrSimulator;

class TKtrSimControl {
public:
    explicit TKtrSimControl(TKtrSimulator& simKtr) : m_simKtr(simKtr) {}

    // Runs one control line. False, with the reason in *pstrError, for a line that is not
    // understood. Empty lines and lines beginning with "#" do nothing.
    bool Execute(const QByteArray& strLine, QString* pstrError = nullptr);
    // Set by the line "quit".
    bool QuitRequested() const { return m_bolQuit; }

    // The control lines, for the program's help text.
    static QString Help();

private:
    TKtrSimulator& m_simKtr;
    bool m_bolQuit = false;
};
