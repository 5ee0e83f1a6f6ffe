#pragma once
// The hex-dump window: a stay-on-top diagnostics window that shows what the recorder has
// recorded of the received blocks, with the switch "HEX DUMP RECORDING", "löschen" and
// "speichern".

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class THexDumpRecorder;
class TPrgMsg;

class TfrmHexDump : public QDialog {
    Q_OBJECT
public:
    TfrmHexDump(THexDumpRecorder& recorder, QWidget* parent = nullptr);

    // The folder the save dialog starts in.
    void SetSaveFolder(const QString& strFolder) { m_strSaveFolder = strFolder; }
    // The program-message catalogue (message-box head).
    void SetPrgMsg(const TPrgMsg* pPrgMsg) { m_pPrgMsg = pPrgMsg; }
    // Writes the dump to a file; false and a message box when it cannot be written.
    bool SaveTo(const QString& strPath);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Refresh();

    THexDumpRecorder& m_recorder;
    QCheckBox* m_cbxRecording = nullptr;
    QPlainTextEdit* m_memDump = nullptr;
    QPushButton* m_btnClear = nullptr;
    QPushButton* m_btnSave = nullptr;
    QString m_strSaveFolder;
    bool m_bolRefreshQueued = false;
    const TPrgMsg* m_pPrgMsg = nullptr;
};
