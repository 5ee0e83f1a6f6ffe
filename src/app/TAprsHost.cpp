/*
 * Builds the settings record of the APRS session and keeps it current, and it connects the APRS
 * window to the setup model and the session. Start fills m_strlServers from "Server.dat", and
 * ChosenServerLine looks up the stored "TcpServer" index in that list, so a RefreshSettings before
 * Start sends an empty server line. RefreshSettings reads the own call from the controller state
 * and the options from the setup model. It then replaces the session's settings in one call.
 * ShowWindow refreshes the settings each time and loads "Stn.dat" into the station store on the
 * first show only.
 */
#include "app/TAprsHost.h"

#include "aprs/AprsLog.h"
#include "config/TSetupModel.h"
#include "link/TKtrState.h"
#include "support/CodePage.h"
#include "support/TDataPaths.h"

#include <QFile>

namespace {
// The non-empty lines of "Server.dat"; empty when there is no such file.
QStringList ReadServerList(const QString& strPath) {
    QStringList strlLines;
    QFile fileServers(strPath);
    // An empty path or a file that cannot be opened gives an empty list.
    if (strPath.isEmpty() || !fileServers.open(QIODevice::ReadOnly)) {
        return strlLines;
    }
    // A server list is a few lines; a huge file is not one.
    const QByteArray bytContent = fileServers.read(64 * 1024);
    // trimmed() also drops the '\r' of CRLF lines. Empty lines are dropped before any index is
    // counted, so "a\r\n\r\nb" gives two entries at indexes 0 and 1, and those are the indexes
    // that "TcpServer" stores.
    for (const QByteArray& bytLine : bytContent.split('\n')) {
        const QString strLine = CodePage::Cp1252ToUnicode(bytLine).trimmed();
        if (!strLine.isEmpty()) {
            strlLines << strLine;
        }
    }
    return strlLines;
}
} // namespace

TAprsHost::TAprsHost(TSetupModel& setup, const TKtrState& state, const TDataPaths& paths,
                     const TAfuClock& clock, QWidget* pWindowParent)
    : m_setup(setup), m_state(state), m_paths(paths), m_session(clock, this),
      m_frmAprs(m_session, clock, pWindowParent) {
    // The flag makes the window top-level even though it has a parent widget.
    m_frmAprs.setWindowFlag(Qt::Window);
    connect(&m_frmAprs, &TfrmAprs::ServerChosen, this, [this](int intIndex) {
        m_setup.SetInt({kKeyAprs, "TcpServer"}, intIndex);
    });
    // The settings are read again before the toggle, so a connection that starts here uses the
    // current server, passcode and filter.
    connect(&m_frmAprs, &TfrmAprs::TcpButtonPressed, this, [this] {
        RefreshSettings();
        m_session.ToggleTcp();
    });
    connect(&m_frmAprs, &TfrmAprs::Activated, this, &TAprsHost::Activated);
    connect(&m_session, &TAprsSession::AnnounceStation, this, &TAprsHost::AnnounceStation);
}

void TAprsHost::Start() {
    m_strlServers = ReadServerList(m_paths.FindProgramFile(QStringLiteral("Server.dat")));
    // -1 stands here for "no server stored".
    const int intChosen = m_setup.HasValue(TIntSetting{kKeyAprs, "TcpServer"})
                              ? m_setup.Int({kKeyAprs, "TcpServer"})
                              : -1;
    m_frmAprs.SetServerList(m_strlServers, intChosen);
    RefreshSettings();
}

QString TAprsHost::ChosenServerLine() const {
    if (!m_setup.HasValue(TIntSetting{kKeyAprs, "TcpServer"})) {
        return {};
    }
    const int intIndex = m_setup.Int({kKeyAprs, "TcpServer"});
    // A negative or too large index gives an empty line, for example index 2 with a two-line list.
    return intIndex >= 0 && intIndex < m_strlServers.size() ? m_strlServers.at(intIndex)
                                                            : QString();
}

void TAprsHost::RefreshSettings() {
    TAprsSessionSettings rec;
    // Until the profiles exist, the own call is the one the controller reported.
    rec.recDecode.strMyCall = QString::fromLatin1(m_state.strMyCall).trimmed();
    // Until the map exists, decoding does not wait for one.
    rec.recDecode.bolMapChosen = true;
    rec.recDecode.bolNoTcpAnalysis = m_setup.Bool({kKeyAprs, "NoTcpAnalysis"});
    rec.recDecode.bolNoTcpMonitor = m_setup.Bool({kKeyAprs, "NoTcpMonitor"});
    rec.recDecode.bolHfToTcpDigipeat = m_setup.Bool({kKeyAprs, "HfToTcpDigipeat"});
    rec.strServerLine = ChosenServerLine();
    // The passcode is passed as the decimal text of the stored number.
    rec.strPasscode = QString::number(m_setup.Int({kKeyAprs, "TcpValidNr"}));
    rec.strFilter = m_setup.Text({kKeyAprs, "TcpFilter"});
    rec.bolSounds = m_setup.Bool({kKeySetup, "Sound"});
    rec.intStationLifetimeMin = m_setup.Int({kKeyAprs, "TimStnDel"});
    m_session.SetSettings(rec);
}

void TAprsHost::OwnCallMayHaveChanged() {
    // The call is decoded and trimmed exactly as in RefreshSettings, so a call that differs only
    // by trailing blanks counts as unchanged.
    if (QString::fromLatin1(m_state.strMyCall).trimmed() !=
        m_session.Settings().recDecode.strMyCall) {
        RefreshSettings();
    }
}

void TAprsHost::ShowWindow() {
    RefreshSettings();
    if (!m_bolShown) {
        // The stations of an earlier session, when a "Stn.dat" is there.
        m_bolShown = true;
        const QString strStations = m_paths.FindProgramFile(QStringLiteral("Stn.dat"));
        if (!strStations.isEmpty()) {
            const TAprsStationStore::TLoadResult recLoad =
                m_session.Store().LoadFromFile(strStations);
            qCInfo(lcAprs) << "Stn.dat:" << recLoad.intLoaded << "stations," << recLoad.intSkipped
                           << "lines skipped";
        }
    }
    m_frmAprs.show();
    m_frmAprs.raise();
    m_frmAprs.activateWindow();
}
