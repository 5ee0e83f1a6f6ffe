#pragma once
// The settings a part of the program reads, on a store of their own in a temporary folder, so
// tests never touch the real settings.

#include "config/TProtectedStore.h"
#include "config/TSettingsStore.h"
#include "config/TSetupModel.h"

#include <QTemporaryDir>

struct TSetupFixture {
    QTemporaryDir tmp;
    TSettingsStore store{tmp.path() + "/Veska/Veska4.0.ini"};
    TProtectedStore protectedStore{store.KeyFilePath()};
    TSetupModel setup{store, protectedStore};
};
