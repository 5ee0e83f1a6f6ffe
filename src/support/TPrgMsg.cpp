/*
 * The program's message texts are kept in a hash keyed by entry name. Reset fills it from two
 * fixed tables of German defaults: kEntries, whose size a static_assert pins, and kExtraEntries.
 * SetText replaces the text of a name already present and rejects any other name, so a translation
 * can change texts but never add entries. GetMsg turns each "%cr%" into a CR LF pair and leaves
 * placeholders such as %s and %d in place. Stored texts keep the macro, so a text set by SetText
 * is converted just like a default.
 */
#include "support/TPrgMsg.h"

namespace {

// The entries grouped as errors (33), notes (58), file dialogs (16), words (14), questions
// (17), captions (24) and hints (3).
const TPrgMsgEntryInfo kEntries[] = {
    // Errors
    {"lblErrNoFileTx", "In diesem Fenster gibt es keine Datei-Aussendung !"},
    {"lblErrNoFileRx", "In diesem Fenster gibt es keine RX-Aufzeichnung !"},
    {"lblErrNoConnect", "Kanal ist nicht verbunden !"},
    {"lblErrCallbookNoFound",
     "Radio Amateur Callbook CD nicht gefunden, bitte die Pfadangabe überprüfen!"},
    {"lblErrNoSelcall", "Kein Selcall angegeben !"},
    {"lblErrCBookDataFound", "Dieser Datensatz ist bereits vorhanden !"},
    {"lblErrCBookNoCallEdit", "Das Rufzeichen kann nicht geändert werden !"},
    {"lblErrWrongFileFormat", "Ungültiges Dateiformat !"},
    {"lblErrCtrlNoFound", "Kontroller nicht gefunden oder wird nicht unterstützt."},
    {"lblErrNoCtrlAnswer", "Update Error: Controller antwortet nicht !"},
    {"lblErrWrongFlash", "Update Error: Informations Fehler oder Chip wird nicht unterstützt !"},
    {"lblErrFlashFileToLarge",
     "Update Error: Datei zu groß !%cr%Die Datei \"%s\" ist größer als %d bytes."},
    {"lblErrFlashTransfer", "Update Error: Zeitüberschreitung, Controller antwortet nicht !"},
    {"lblErrFileNoFound", "Datei \"%s\" nicht gefunden !"},
    {"lblErrBackupAbort", "Backupdatei konnte nicht erstellt werden.%cr%Backup wird abgebrochen."},
    {"lblErrRestoreAbort",
     "Restoredatei konnte nicht geöffnet werden.%cr%Restore wird abgebrochen."},
    {"lblErrRestoreWrong", "Restore/Verify nicht erfolgreich!%cr%Checksumme fehlerhaft!"},
    {"lblErrDiscCtrl", "Verbindung wird getrennt!"},
    {"lblErrBackupNoCtrlAnswer", "Controller antwortet nicht!%cr%Verify/Restore wird abgebrochen."},
    {"lblErrPassWrong", "Keine gültige Passwortabfrage !"},
    {"lblErrPassNoNumbers", "Es wurden keine fünf Zahlen angegeben !"},
    {"lblErrPassLength", "Passwortabfrage ist länger als angegeben !"},
    {"lblErrPassFound", "Eintrag bereits vorhanden!"},
    {"lblErrChnFileDestroyed", "Die Kanaldatei \"%s\" ist beschädigt!%cr%Öffnen wird abgebrochen."},
    {"lblErrChnNoTimeDefined", "Erst die Uhrzeit festlegen !"},
    {"lblErrChnWrogFormat", "Ungültiges Format!"},
    {"lblErrNoTrxCtrl", "Transceiver Steuerung nicht möglich!%cr%Bitte das Gerät einschalten oder "
                        "dei Einstellungen im Kontroller überprüfen."},
    {"lblErrNoL3Support", "Der Kontroller bietet keine DOVRIX Level III Unterstützung!"},
    {"lblErrNoChn", "Kanalmanager nur für KTR-Birch und KTR-Ember verfügbar!"},
    {"lblErrUueDecodeFail", "Die UUE-Datei konnte nicht dekodiert werden !"},
    {"lblErrException", "Es ist der folgende Laufzeitfehler aufgetreten!"},
    {"lblErrRs232Setup", "Bitte die COM-Port Einstellungen überprüfen!"},
    {"lblErrDatInput", "Ungültige Eingabe !"},
    // Notes and information
    {"lblInfNoValidCall", "Es befindet sich kein gültiges Rufzeichen im Controller !!!"},
    {"lblAutoCqMaxCqCall", "Die maximale TX-Anzahl ist erreicht.%cr%AUTO-CQ wurde angehalten!"},
    {"lblInfCBookStnStatusFilterOn", "%d von %d Stationen (Filter ein)"},
    {"lblInfCBookStnStatus", "%d Stationen"},
    {"lblInfCBookFreqStatus", "%d Frequenzen"},
    {"lblInfCBookFreqStatusFilterOn", "%d von %d Frequenzen (Filter ein)"},
    {"lblInfCBookStnClear", "Alle Stationen wurden gelöscht."},
    {"lblInfCBookFreqClear", "Alle Frequenzen wurden gelöscht."},
    {"lblInfCBookFilterOn", "Filter ein"},
    {"lblInfCBookFilterOff", "Filter aus"},
    {"lblInfCBookStnInfo", "Stationsdaten"},
    {"lblInfCBookFreqInfo", "Frequenzdaten"},
    {"lblInfCBookFreqNoFound", "Keine Frequenz gefunden."},
    {"lblInfCBookInpIdentisch", "Die Eingabe ist mit dem vorhandenen Datensatz identisch."},
    {"lblInfCBookDatEdit", "Der Datensatz \"%s\" ist bereits vorhanden.%cr%Daten ersetzen ?"},
    {"lblInfCBookDatEditYes", "Datensatz wurde ersetzt."},
    {"lblInfCBookDatEditNo", "Datensatz wurde nicht verändert."},
    {"lblInfCBookImportAbort", "Import abgebrochen."},
    {"lblInfCBookImportNew", "Neue Datensätze werden importiert..."},
    {"lblCBookImportStatAdded", "Hinzugefügt: %d"},
    {"lblCBookImportStatNoEdit", "Nicht geändert: %d"},
    {"lblCBookImportStatEdit", "Geändert: %d"},
    {"lblCBookImportStatIdentisch", "Identisch: %d"},
    {"lblCBookImportStatTotal", "Gesamt: %d"},
    {"lblConCallOnly", "Bitte nur das Rufzeichen eingeben !"},
    {"lblInfCBookCallEmpty", "Bitte ein Rufzeichen eingeben !"},
    {"lblFixButtonEmpty", "Platz ist frei, bearbeiten mit der rechten Maustaste !"},
    {"lblFlashAbort", "Update abgebrochen..."},
    {"lblFlashClose", "Bitte das Fenster schließen !"},
    {"lblFlashNoDate", "kein Datum gefunden..."},
    {"lblInfFlashOpen", "Datei wird geöffnet..."},
    {"lblInfFlashFileInfo", "Informationen über die Datei werden ermittelt..."},
    {"lblInfFlashPreparation", "Controller wird für das Update vorbereitet..."},
    {"lblInfFlashConnect", "Verbindung mit dem Controller herstellen..."},
    {"lblInfFlashUpdatePreparation", "Update wird vorbereitet..."},
    {"lblInfFlashVerCompare", "Firmware Versionsvergleich..."},
    {"lblInfFlashTranferPreperation", "Übertragung der Firmware vorbereiten..."},
    {"lblInfFlashWriting", "Firmware wird in den Controller geschrieben..."},
    {"lblInfFlashSectors", "Sektor %d von %d"},
    {"lblInfFlashSuccess", "Update erfolgreich abgeschlossen..."},
    {"lblInfFlashStatistic",
     "Flashzeit: %s - geschrieben: %d Bytes%cr%%cr%HAM-FIRMWARE:%cr%Bitte erst bestätigen wenn "
     "der Controller die Meldung \"AUTOBAUD / press CR\" anzeigt !%cr%%cr%MARINE-FIRMWARE:%cr%"
     "Bitte erst bestätigen wenn der Controller die Meldung \"---STBY---\" anzeigt !"},
    {"lblInfBackupSuccess", "Backup erfolgreich abgeschlossen.%cr%Es wird empfholen die "
                            "Richtigkeit der Backupdatei zu überprüfen !"},
    {"lblInfRestoreOk", "Restore/Verify erfolgreich!%cr%Checksumme OK!"},
    {"lblInfFixFound", "%d Karten gefunden"},
    {"lblInfTnx", "TNX-Rede..."},
    {"lblInfCfgLoading", "Konfiguration wird geladen..."},
    {"lblInfScannerActive", "Die Kontrollerkanaele werden abgetastet..."},
    {"lblInfoNoAttinUse", "Keine Kanalattriebute benutzt..."},
    {"lblInfSwitchLevel3", "Umschaltung auf DOVRIX Level III..."},
    {"lblInfAdifExport", "%d Datensätze wurden nach \"%s\" exportiert."},
    {"lblInfRxId", "ID-Karte von %s empfangen."},
    {"lblInfNoIdCardDefind", "Es ist keine ID-Karte festgelegt !"},
    {"lblInfTxId", "ID-Karte wird gesendet..."},
    {"lblInfTxMbx", "Sende Mailboxdaten aus %s..."},
    {"lblInfKtrFirmBios", "Firmware: V.%s %cr%Bios: V.%s"},
    {"lblInfMakroEdit", "Makrotext bearbeiten"},
    {"lblInfMakroPreview", "Makrotext Vorschau"},
    {"lblInfSetupChanged", "Die Einstellungen wurden geändert."},
    // File dialogs
    {"lblDiaFilterTXT", "Textdatei (*.txt)|*.txt"},
    {"lblDiaFilterCBK", "Verbindungsbuch (*.cbk)|*.cbk"},
    {"lblDiaTitleCbkOpen", "Verbindungsbuch öffnen..."},
    {"lblDiaTitleCbkSave", "Verbindungsbuch speichern..."},
    {"lblDiaFilterINI", "Profildatei (*.ini)|*.ini"},
    {"lblDiaFilterKFC", "KTR-Cedar Firmware Datei (*.kfc)|*.kfc"},
    {"lblDiaTitleFirmOpen", "Bitte eine %s Firmware auswählen..."},
    {"lblDiaFilterKFB", "KTR-Birch Firmware Datei (*.kfb)|*.kfb"},
    {"lblDiaFilterKFE", "KTR-Ember Firmware Datei (*.kfe)|*.kfe"},
    {"lblDiaFilterChn", "Kanallisten Datei (*.chn)|*.chn"},
    {"lblDiaFilterKFD", "KTR-Delta Firmware Datei (*.kfd)|*.kfd"},
    {"lblDiaFilterAdif", "ADIF Datei (*.adi)|*.adi"},
    {"lblDiaAllFiles", "Alle Dateien (*.*)|*.*"},
    {"lblDiaFilterKFF", "KTR-Fjord Firmware Datei (*.kff)|*.kff"},
    {"lblDiaFilterKFI", "KTR-Iris Firmware Datei (*.kfi)|*.kfi"},
    {"lblDiaFilterKFG", "KTR-Garnet Firmware Datei (*.kfg)|*.kfg"},
    // Words
    {"lblWordFrom", "von"},
    {"lblWordCallbookData", "Callbuch Daten"},
    {"lblWordSysop", "Sysop"},
    {"lblWordName", "Name"},
    {"lblWordQth", "QTH"},
    {"lblWordSoft", "Software"},
    {"lblWordRobustOk", "Robust OK"},
    {"lblWordGatewayOk", "Gateway OK"},
    {"lblWordComment", "Bemerkung"},
    {"lblWordLocator", "Locator"},
    {"lblWordWarning", "Warnung"},
    {"lblWordUnknown", "unbekannt"},
    {"lblWordController", "Controller"},
    {"lblWordOut", "aus"},
    // Questions
    {"lblQueClose", "Programm wirklich beenden ?"},
    {"lblQueCloseCapture", "Capture File wirklich schließen ?"},
    {"lblQueCBookAllDataDel", "Alle Daten wirklich löschen ?"},
    {"lblQueDataDel", "Datensatz wirklich löschen?"},
    {"lblQueSaveChanges", "Änderung in %s speichern ?"},
    {"lblQueNoControllerFound", "Keine Antwort vom Controller.%cr%Suche wiederholen ?"},
    {"lblQueFileClr", "Die Datei wirklich löschen ?"},
    {"lblQueTextClr", "Den Text wirklich löschen ?"},
    {"lblQueClrMailbox", "Es werden alle Daten gelöscht die sich in der Kontroller Mailbox "
                         "befinden !%cr%Update fortfahren ?"},
    {"lblQueFirmOlder",
     "Die Aktuelle Firmware ist gleich oder aktueller !%cr%Firmware überschreiben ?"},
    {"lblQueClrRestoreMailbox",
     "Alle Daten in der Mailbox werden unwiederuflich überschrieben!%cr%Fortfahren mit Restore ?"},
    {"lblQueClrFixfile", "Seite \"%s\" löschen ?"},
    {"lblQueTryConnect", "Verbindung mit %s herstellen ?"},
    {"lblQueClrPass", "Passwort wirklich löschen ?"},
    {"lblQueLoadIni", "Startinitialisierung nun laden ?"},
    {"lblQueQrgNotSet", "Die Frequenz ist nicht eingestellt.%cr%Trotzdem fortfahren ?"},
    {"lblQueResetCounter", "Den QSO-Zähler wirklich zurücksetzen ?"},
    // Captions
    {"lblMainTitle", "Veska - Terminalprogramm für KTR Kontroller"},
    {"lblCapAudio", "Audio Menü"},
    {"lblCapAutoCq", "Auto CQ"},
    {"lblCapCallbookInfo", "Daten für %s von der Callbuch CD..."},
    {"lblCapCBookDataAdd", "Datensatz hinzufügen..."},
    {"lblCapCBook", "Verbindungsbuch"},
    {"lblCapNewData", "Neuen Datensatz erstellen..."},
    {"lblCapInfo", "Information"},
    {"lblCapCfgManager", "Konfigurations - Manager"},
    {"lblFlashFirmInfo", "Name:%cr%Typ:%cr%Firmware Datum:%cr%%cr%Flashgröße:%cr%davon frei:%cr%"
                         "Sektorgröße:%cr%Sektoranzahl:"},
    {"lblFlashDatInfo", "Name:%cr%%cr%Datum:%cr%Größe:"},
    {"lblCapFlashUpdate", "Firmwareupdate"},
    {"lblCapFixtext", "Fixtexte"},
    {"lblCapSetup", "Einstellungen"},
    {"lblCapPassAdd", "Neues Passwort hinzufügen..."},
    {"lblCapPassEdit", "Passwort bearbeiten..."},
    {"lblCapChnManager", "Kanal-Manager"},
    {"lblCapChnDataEdit", "Daten von Kanal %d bearbeiten..."},
    {"lblCapChnTimerEdit", "Timer %d bearbeiten..."},
    {"lblCapFlashInfo", "Firmware Information"},
    {"lblCapEditData", "Datensatz bearbeiten..."},
    {"lblCapDelData", "Datensatz löschen..."},
    {"lblCapLBook", "Logbuch"},
    {"lblCapCBookDataEdit", "Daten von %s bearbeiten..."},
    // Hints
    {"lblHintPrMon", "Monitor"},
    {"lblHintPrDx", "DX-Meldungen"},
    {"lblHintPrChn", "Kanal %d"},
};
// The build fails when an entry is added to or removed from kEntries without updating this count.
// kExtraEntries has no such check.
static_assert(sizeof(kEntries) / sizeof(kEntries[0]) == 165, "the catalogue has 165 entries");

// Texts of this program that the entries above do not hold: message-box heads and buttons,
// the program information lines, file-dialog titles and the like. Translated the same way.
const TPrgMsgEntryInfo kExtraEntries[] = {
    {"lblCapError", "Fehler"},
    {"lblCapConfirm", "Bestätigung"},
    {"lblWordYes", "Ja"},
    {"lblWordNo", "Nein"},
    {"lblInfPrgLoading", "%s Version %s wird geladen..."},
    {"lblInfPrgClosing", "%s Version %s wird beendet."},
    {"lblInfSetupVersion", "Setup Version wurde aktuallisiert!"},
    {"lblDiaTitleTxtOpen", "Textdatei laden..."},
    {"lblDiaTitleTxtSave", "Textdatei speichern..."},
    {"lblErrFileRead", "Die Datei \"%s\" kann nicht gelesen werden:%cr%%s"},
    {"lblErrFileWrite", "Die Datei \"%s\" kann nicht gespeichert werden:%cr%%s"},
    {"lblWordIdentification", "Identifikation"},
    {"lblInfCtrlCharBack", "[CTRL-CHAR] zurückschalten..."},
    {"lblInfKtrLeave", "[TERMINAL] Controller wird verlassen - 73!"},
};

} // namespace

const QString& TPrgMsg::WindowName() {
    // Built on the first call; the reference stays valid for the rest of the program.
    static const QString strName = QStringLiteral("frmPrgMsg");
    return strName;
}

const QList<TPrgMsgEntryInfo>& TPrgMsg::Entries() {
    // Built once on the first call from kEntries, in table order. The returned reference stays
    // valid for the rest of the program.
    static const QList<TPrgMsgEntryInfo> lisEntries(std::begin(kEntries), std::end(kEntries));
    return lisEntries;
}

const QList<TPrgMsgEntryInfo>& TPrgMsg::ExtraEntries() {
    // Built once in the same way from kExtraEntries.
    static const QList<TPrgMsgEntryInfo> lisEntries(std::begin(kExtraEntries),
                                                    std::end(kExtraEntries));
    return lisEntries;
}

TPrgMsg::TPrgMsg() {
    // A new object holds every default text from the start, so GetMsg works before any SetText.
    Reset();
}

void TPrgMsg::Reset() {
    // Clearing first also drops texts set by SetText, so after Reset every entry has its default
    // again.
    m_hshTexts.clear();
    // The main table is loaded before the extra one. QHash::insert replaces the value of an
    // existing key, so a name in both tables would end with the extra table's text.
    for (const auto& lisEntries : {Entries(), ExtraEntries()}) {
        for (const TPrgMsgEntryInfo& recEntry : lisEntries) {
            // Names are read as Latin-1. Defaults hold umlauts such as "ü" and are decoded as
            // UTF-8.
            m_hshTexts.insert(QString::fromLatin1(recEntry.strName),
                              QString::fromUtf8(recEntry.strDefault));
        }
    }
}

bool TPrgMsg::SetText(const QString& strEntry, const QString& strText) {
    auto it = m_hshTexts.find(strEntry);
    // An unknown name, such as a misspelled one, leaves the hash unchanged and returns false. An
    // empty text is accepted and later gives an empty message.
    if (it == m_hshTexts.end()) {
        return false;
    }
    *it = strText;
    return true;
}

QString TPrgMsg::CrMacroToBreak(QString strText) {
    // The text is taken by value, so replace changes only this copy. "A%cr%B" gives "A\r\nB", and
    // "%cr%%cr%" gives two line breaks, because matches are replaced left to right without
    // overlap.
    return strText.replace(QLatin1String("%cr%"), QLatin1String("\r\n"));
}

QString TPrgMsg::GetMsg(const QString& strEntry) const {
    // An unknown name gives an empty text, because QHash::value returns a default-constructed
    // QString.
    return CrMacroToBreak(m_hshTexts.value(strEntry));
}

QString TPrgMsg::GetMsg(const QString& strEntry, const QString& strDefault) const {
    const auto it = m_hshTexts.constFind(strEntry);
    // The fallback applies only when the name is absent: a known name whose text was set empty
    // still returns empty. The fallback is converted too, so it may contain "%cr%".
    return CrMacroToBreak(it != m_hshTexts.constEnd() ? *it : strDefault);
}
