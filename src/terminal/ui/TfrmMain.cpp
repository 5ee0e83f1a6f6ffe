#include "terminal/ui/TfrmMain.h"

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent) {}
