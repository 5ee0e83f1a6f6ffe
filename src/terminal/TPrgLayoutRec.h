#pragma once
// What the main window and the HF window show for a program layout (0 normal, 1 Velmar
// rescue-service layout). The action logic fills it; the window applies it.

#include "terminal/TMainActionId.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

struct TPrgLayoutRec {
    std::uint8_t bytLayout = 0;
    // Shown and enabled in the normal layout, hidden in the Velmar layout: the "Extras" and
    // "Mode" menus, the transfer toolbar, the channel switch panel, the HF window's QSO row.
    bool bolNormalElements = true;
    // Shown in the Velmar layout only: the Velmar menu panel, the Velmar status panel
    // mpnlVelmarStatus, the second frequency panel, the HF window's Velmar panel.
    bool bolVelmarElements = false;
    // Actions shown and enabled, and actions hidden (a hidden action is also disabled).
    QList<TMainActionId> lisShownActions;
    QList<TMainActionId> lisHiddenActions;
    // The frequency display stops scrolling (Velmar).
    bool bolStopQrgScroll = false;
    // lblFixFile shows the active fixed-text file (normal) or is emptied (Velmar).
    bool bolShowFixFile = true;
    // The APRS and packet-radio windows are shown (normal) or hidden (Velmar).
    bool bolShowAprsAndPr = true;
    // The HF window is maximised (Velmar), and its title.
    bool bolMaximiseHf = false;
    QString strHfTitle;
    // The HF window's switch buttons that are visible, stacked from the top in this order,
    // each overlapping the one above by one pixel (top of button i = i * (height - 1)).
    QStringList strlSwitchButtons;
};
