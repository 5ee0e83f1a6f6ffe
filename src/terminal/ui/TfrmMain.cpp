#include "terminal/ui/TfrmMain.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTextEdit>

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Veska " VESKA_VERSION));
    resize(900, 600);

    m_actPrgExit = new QAction(QStringLiteral("Programm beenden..."), this);
    m_actPrgExit->setObjectName(QStringLiteral("actPrgExit"));
    m_actPrgExit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    connect(m_actPrgExit, &QAction::triggered, this, &QWidget::close);
    QMenu* mnuFile = menuBar()->addMenu(QStringLiteral("&Datei"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFile->addAction(m_actPrgExit);

    // The message pane: program and controller messages.
    m_rveMsg = new QTextEdit(this);
    m_rveMsg->setObjectName(QStringLiteral("rveMsg"));
    m_rveMsg->setReadOnly(true);
    m_rveMsg->setStyleSheet(QStringLiteral("QTextEdit { background: rgb(210, 224, 255); }"));
    setCentralWidget(m_rveMsg);

    m_lblKtrTyp = new QLabel(QStringLiteral("NO KTR"), this);
    m_lblKtrTyp->setObjectName(QStringLiteral("lblKtrTyp"));
    m_lblDataRoot = new QLabel(this);
    m_lblDataRoot->setObjectName(QStringLiteral("lblDataRoot"));
    statusBar()->addWidget(m_lblKtrTyp);
    statusBar()->addPermanentWidget(m_lblDataRoot);
}

void TfrmMain::AddPrgMsg(const QString& strText) {
    // Program messages (style 1) are written in their own colour.
    m_rveMsg->setTextColor(QColor(0, 128, 192));
    m_rveMsg->append(strText);
}

void TfrmMain::SetLocations(const QString& strDataRoot, const QString& strSettingsFile) {
    m_lblDataRoot->setText(strDataRoot);
    m_lblDataRoot->setToolTip(strSettingsFile);
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    Q_EMIT CloseRequested();
    event->accept();
}
