// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The designed names of the controls the program reaches, by window, under
// English names. The catalogue declares those controls with these names, and
// language files address them by the same: the names themselves are data and
// never change. The windows reach the controls through typed accessors built
// on these.
namespace designed {

namespace console {
// Each window looks names up only in its own design, so one name (such as "Label1" or "Command1")
// may appear under several of these namespaces without clashing. Within one namespace each value
// has to name a single control, since control() returns one object per name.
inline constexpr char skin[] = "picMainSkin";
inline constexpr char statusLabel[] = "Text1";
inline constexpr char monthFigure[] = "Txtmois";
inline constexpr char dayFigure[] = "TxtDay";
inline constexpr char userHeading[] = "Label4";
inline constexpr char userFigure[] = "TextId";
inline constexpr char percentFill[] = "Shape4";
inline constexpr char percentFrame[] = "Shape2";
inline constexpr char percentCaption[] = "Label1";
inline constexpr char packageIndicator[] = "Picture1";
inline constexpr char mouseSurface[] = "Label8";
// Timers are designed controls too. control<T>() reaches them through qobject_cast, so a name
// asked for under the wrong type gives nullptr.
inline constexpr char slideTimer[] = "Timer2";
inline constexpr char hideFadeTimer[] = "Timer3";
inline constexpr char popupFadeTimer[] = "Timer4";
} // namespace console

namespace optionsDialog {
// A name missing from the window's design gives nullptr from control() and an empty string from
// labelText(). A mistyped value here therefore fails quietly at run time, not at build time.
inline constexpr char okButton[] = "Command1";
inline constexpr char cancelButton[] = "Command2";
inline constexpr char defaultPositionButton[] = "Command3";
inline constexpr char moveConsoleButton[] = "Ancrable";
// Option buttons that share a container are put in one button group. These four therefore exclude
// each other wherever they sit in the same container.
inline constexpr char firstOfMonthOption[] = "Raz1erOpt";
inline constexpr char resetDayOption[] = "RazCustOpt";
inline constexpr char unlimitedOption[] = "IllimitOpt";
inline constexpr char packageOption[] = "ForfCustOpt";
inline constexpr char launchAtStartupCheck[] = "WinLaunchChk";
inline constexpr char percentBarCheck[] = "PourcentChk";
inline constexpr char popupCheck[] = "ChkPop";
inline constexpr char onTopCheck[] = "ChkTop";
inline constexpr char hideCompletelyCheck[] = "ChkHide";
// List and combo boxes are built when the window is first shown or when one of them is asked for.
// Looking up this name before then builds them at that moment.
inline constexpr char languageBox[] = "LangageCombo";
inline constexpr char hoursList[] = "List1";
inline constexpr char packageTimeLabel[] = "TempsForfait";
inline constexpr char alarmCheck[] = "AlarmChk";
inline constexpr char indivisibleCheck[] = "ChkIndivisible";
inline constexpr char resetDayList[] = "List2";
} // namespace optionsDialog

namespace trayForm {
// This combo box is also built late, the first time the tray form is shown or it is asked for.
inline constexpr char yearBox[] = "Combo1";
inline constexpr char clearButton[] = "Command1";
inline constexpr char reportList[] = "List1";
inline constexpr char popupTimer[] = "Timer3";
// If this entry opens a pop-up menu, menuOf() gives that menu from this name.
inline constexpr char menu[] = "Menu";
// Menu entries are held as actions among the controls, so control<QAction>() reaches each of
// these.
inline constexpr char aboutAction[] = "MnuAbout";
inline constexpr char viewerAction[] = "MnuViewer";
inline constexpr char yearChartAction[] = "MnuGraphique";
inline constexpr char journalAction[] = "MnuJournal";
inline constexpr char outlookAction[] = "MnuBilan";
inline constexpr char optionsAction[] = "MnuOption";
inline constexpr char resetUserAction[] = "MnuzeroUtilisateur";
inline constexpr char resetDayAction[] = "MnuZerojour";
inline constexpr char resetAllAction[] = "MnuAll";
inline constexpr char showConsoleAction[] = "MnuMaximize";
inline constexpr char hideConsoleAction[] = "MnuMinimize";
inline constexpr char quitAction[] = "MnuQuitter";
} // namespace trayForm

namespace aboutBox {
inline constexpr char versionLabel[] = "Label1";
inline constexpr char webSiteLink[] = "Label3";
inline constexpr char mailLink[] = "Label4";
inline constexpr char okButton[] = "Command1";
} // namespace aboutBox

namespace packageAlert {
inline constexpr char okButton[] = "Command1";
} // namespace packageAlert

namespace journalViewer {
inline constexpr char entryList[] = "List1";
inline constexpr char okButton[] = "Command1";
inline constexpr char eraseButton[] = "Command2";
} // namespace journalViewer

namespace popup {
inline constexpr char titleLabel[] = "Label1";
inline constexpr char totalHeading[] = "Label4";
inline constexpr char totalLabel[] = "Label2";
inline constexpr char sinceLabel[] = "Label5";
inline constexpr char clickSurface[] = "Label3";
} // namespace popup

namespace periodOutlook {
inline constexpr char periodSentence[] = "Label1";
inline constexpr char usedSentence[] = "Label2";
inline constexpr char shareBar[] = "Bar1";
inline constexpr char leftSentence[] = "Label3";
inline constexpr char paceSentence[] = "Label4";
inline constexpr char verdictSentence[] = "Label5";
inline constexpr char thresholdsField[] = "Text1";
inline constexpr char applyButton[] = "Command2";
inline constexpr char okButton[] = "Command1";
// The data package's column, beside the time's.
inline constexpr char dataUsedSentence[] = "Label7";
inline constexpr char dataShareBar[] = "Bar2";
inline constexpr char dataLeftSentence[] = "Label8";
inline constexpr char dataPaceSentence[] = "Label9";
inline constexpr char dataVerdictSentence[] = "Label10";
inline constexpr char dataPackageField[] = "Text2";
// These two share a container and so fall into one button group: choosing one clears the other.
inline constexpr char receivedAndSentOption[] = "Option1";
inline constexpr char receivedOnlyOption[] = "Option2";
inline constexpr char dataApplyButton[] = "Command3";
} // namespace periodOutlook

namespace yearChart {
// Another late-built combo box: asking for it before the chart window is shown builds it then.
inline constexpr char yearBox[] = "Combo1";
inline constexpr char chartPlace[] = "Picture1";
inline constexpr char saveButton[] = "Command1";
inline constexpr char closeButton[] = "Command2";
// This pair also shares one button group, so only one of them is checked at a time.
inline constexpr char hoursOption[] = "Option1";
inline constexpr char dataOption[] = "Option2";
} // namespace yearChart

} // namespace designed
