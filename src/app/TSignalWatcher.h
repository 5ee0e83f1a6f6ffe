#pragma once
// Turns SIGTERM and SIGINT into a Qt signal on the main thread (self-pipe), so the program
// ends through its normal close path instead of being killed mid-write.

#include <QObject>

class QSocketNotifier;

class TSignalWatcher : public QObject {
    Q_OBJECT
public:
    explicit TSignalWatcher(QObject* parent = nullptr);
    ~TSignalWatcher() override;

Q_SIGNALS:
    void TerminationRequested(int intSignal);

private:
    QSocketNotifier* m_pNotifier = nullptr;
};
