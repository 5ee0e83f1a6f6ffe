#pragma once
// The composed program in-process against the simulated controller on a pseudo-terminal, with
// a data root of its own, and the look-ups the tests use to reach its windows.

#include "app/TVeskaProgram.h"
#include "config/TProtectedStore.h"
#include "config/TSettingsStore.h"
#include "config/TSetupModel.h"
#include "ktrsim/TKtrSimulator.h"

#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

// A top-level window by its object name; nullptr when there is none of that type.
template <typename T> T* FindTop(const char* strName) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String(strName)) {
            return qobject_cast<T*>(w);
        }
    }
    return nullptr;
}

// An action of the main window by its object name.
inline QAction* MainAction(const char* strName) {
    QWidget* frmMain = FindTop<QWidget>("frmMain");
    return frmMain != nullptr ? frmMain->findChild<QAction*>(QString::fromLatin1(strName))
                              : nullptr;
}

// Changes the user's settings (the test's own settings file) before the program starts; true
// when they were written.
inline bool StoreSettings(const std::function<void(TSetupModel&)>& fnChange) {
    TSettingsStore store;
    TProtectedStore protectedStore(store.KeyFilePath());
    TSetupModel setup(store, protectedStore);
    setup.LoadSettings();
    fnChange(setup);
    return setup.SaveSettings(true);
}

class TInprocProgram {
public:
    QTemporaryDir tmpData;
    TKtrSimulator simKtr;
    TProgramOptions options;

    // Opens the simulator with the controller's call; Start() may then be changed by options.
    explicit TInprocProgram(const QByteArray& bytCall) {
        simKtr.SetMyCall(bytCall);
        m_bolSimOpen = simKtr.Open();
        options.strDataRoot = tmpData.path();
        options.strPort = simKtr.SlavePath();
    }

    // Starts the program and waits until its start sequence has reached the controller.
    bool Start() {
        if (!m_bolSimOpen) {
            return false;
        }
        m_pProgram = std::make_unique<TVeskaProgram>(options);
        m_pSpyFinished = std::make_unique<QSignalSpy>(m_pProgram.get(), &TVeskaProgram::Finished);
        return m_pProgram->Start() &&
               QTest::qWaitFor([this] { return simKtr.ReceivedCommands().contains("MYL"); }, 30000);
    }

    // Closes the program as the operator would; true when its shutdown has run.
    bool Close() {
        m_pProgram->RequestClose();
        return QTest::qWaitFor([this] { return m_pSpyFinished->size() == 1; }, 30000);
    }

    TVeskaProgram& Program() { return *m_pProgram; }

private:
    bool m_bolSimOpen = false;
    std::unique_ptr<TVeskaProgram> m_pProgram;
    std::unique_ptr<QSignalSpy> m_pSpyFinished;
};
