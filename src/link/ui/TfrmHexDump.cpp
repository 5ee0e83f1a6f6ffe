/*
 * A non-modal, stay-on-top dialog that shows the recorder's whole text in a fixed-width pane and
 * passes its three controls on to the recorder. The recording checkbox and the recorder are bound
 * both ways, so a change from either side shows on the other. The recorder's LinesAdded signal
 * only queues a Refresh, which replaces the pane's text and scrolls to its end. While the window
 * is hidden the refresh is skipped, and showEvent catches up.
 */
#include "link/ui/TfrmHexDump.h"

#include "link/THexDumpRecorder.h"
#include "support/TPrgMsg.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

TfrmHexDump::TfrmHexDump(THexDumpRecorder& recorder, QWidget* parent)
    : QDialog(parent), m_recorder(recorder) {
    setObjectName(QStringLiteral("frmHexDump"));
    setWindowTitle(QStringLiteral("HEX DUMP"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(false);
    resize(640, 420);

    m_cbxRecording = new QCheckBox(QStringLiteral("HEX DUMP RECORDING"), this);
    m_cbxRecording->setObjectName(QStringLiteral("cbxRecording"));
    m_cbxRecording->setChecked(recorder.IsRecording());
    m_memDump = new QPlainTextEdit(this);
    m_memDump->setObjectName(QStringLiteral("memDump"));
    m_memDump->setReadOnly(true);
    m_memDump->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memDump->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_btnClear = new QPushButton(QStringLiteral("löschen"), this);
    m_btnClear->setObjectName(QStringLiteral("btnClear"));
    m_btnSave = new QPushButton(QStringLiteral("speichern"), this);
    m_btnSave->setObjectName(QStringLiteral("btnSave"));

    auto* layButtons = new QHBoxLayout;
    layButtons->addWidget(m_cbxRecording);
    layButtons->addStretch();
    layButtons->addWidget(m_btnClear);
    layButtons->addWidget(m_btnSave);
    auto* layMain = new QVBoxLayout(this);
    layMain->addLayout(layButtons);
    layMain->addWidget(m_memDump);

    // Checkbox and recorder stay in step both ways; setChecked with the value already shown emits
    // no toggled signal, so the pair does not loop.
    connect(m_cbxRecording, &QCheckBox::toggled, &m_recorder, &THexDumpRecorder::SetRecording);
    connect(&m_recorder, &THexDumpRecorder::RecordingChanged, m_cbxRecording,
            &QCheckBox::setChecked);
    connect(m_btnClear, &QPushButton::clicked, &m_recorder, &THexDumpRecorder::Clear);
    connect(m_btnSave, &QPushButton::clicked, this, [this] {
        const QString strPath = QFileDialog::getSaveFileName(
            // The dialog is titled as the button that opened it (in the chosen language).
            this, m_btnSave->text().remove(QLatin1Char('&')), m_strSaveFolder,
            QStringLiteral("*.txt"));
        // An empty path means the dialog was cancelled, so nothing is written.
        if (!strPath.isEmpty()) {
            SaveTo(strPath);
        }
    });
    // Many blocks a second may arrive: the view is refreshed once per event-loop turn.
    connect(&m_recorder, &THexDumpRecorder::LinesAdded, this, [this] {
        // Further signals that arrive before the queued call runs are absorbed by this flag.
        if (!m_bolRefreshQueued) {
            m_bolRefreshQueued = true;
            QTimer::singleShot(0, this, &TfrmHexDump::Refresh);
        }
    });
    Refresh();
}

bool TfrmHexDump::SaveTo(const QString& strPath) {
    if (m_recorder.SaveToFile(strPath)) {
        return true;
    }
    const QString strHead = QStringLiteral("Fehler");
    // The head comes from the catalogue under lblCapError, with "Fehler" as its fallback; without
    // a catalogue "Fehler" itself is used.
    QMessageBox::critical(
        this,
        m_pPrgMsg != nullptr ? m_pPrgMsg->GetMsg(QStringLiteral("lblCapError"), strHead) : strHead,
        QStringLiteral("\"%1\" cannot be written.").arg(strPath));
    return false;
}

void TfrmHexDump::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Refresh();
}

void TfrmHexDump::Refresh() {
    // The flag is cleared first, so lines added from now on queue a new refresh.
    m_bolRefreshQueued = false;
    // While hidden, the pane is left stale; showEvent refreshes it when the window opens.
    if (!isVisible()) {
        return;
    }
    m_memDump->setPlainText(m_recorder.Text());
    m_memDump->verticalScrollBar()->setValue(m_memDump->verticalScrollBar()->maximum());
}
