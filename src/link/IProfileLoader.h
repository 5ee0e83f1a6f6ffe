#pragma once
// Loading a profile file into the controller (LoadIniToKtr), as the start and stop sequences
// use it. The profile loader implements it.

#include <QString>

class IProfileLoader {
public:
    virtual ~IProfileLoader() = default;
    // Sends the profile at strPath (an existing file) to the controller.
    virtual void LoadIniToKtr(const QString& strPath) = 0;
};
