#pragma once
// The APRS part of the program: the session (decoder, station store, APRS-IS client) and its
// window, with the settings they read and the server list they offer.

#include "aprs/TAprsSession.h"
#include "aprs/ui/TfrmAprs.h"

#include <QObject>
#include <QStringList>

class TAfuClock;
class TDataPaths;
struct TKtrState;
class TSetupModel;

class TAprsHost : public QObject {
    Q_OBJECT
public:
    TAprsHost(TSetupModel& setup, const TKtrState& state, const TDataPaths& paths,
              const TAfuClock& clock, QWidget* pWindowParent);

    TAprsSession& Session() { return m_session; }
    TfrmAprs& Window() { return m_frmAprs; }

    // Reads "Server.dat" and the settings; call once the settings are loaded.
    void Start();
    // The settings the session works with, read again (the own call may have become known).
    void RefreshSettings();
    // After a status report of the controller: the settings are read again only when the call
    // it reported has changed (status reports come several times a second).
    void OwnCallMayHaveChanged();
    void ShowWindow();

Q_SIGNALS:
    // The new-reception sound and the spelled call of a stored report.
    void AnnounceStation(const QString& strCall);
    void Activated();

private:
    QString ChosenServerLine() const;

    TSetupModel& m_setup;
    const TKtrState& m_state;
    const TDataPaths& m_paths;
    TAprsSession m_session;
    TfrmAprs m_frmAprs;
    QStringList m_strlServers;
    bool m_bolShown = false;
};
