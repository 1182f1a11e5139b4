// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowSet.h"

#include "console/ConsoleWindow.h"
#include "language/Language.h"
#include "options/AboutBox.h"
#include "options/OptionsDialog.h"
#include "outlook/OutlookWindow.h"
#include "records/ConnectionViewer.h"
#include "records/JournalViewer.h"
#include "tray/TrayIcon.h"

#include <QAction>
#include <QCoreApplication>
#include <QProcess>
#include <QDesktopServices>
#include <QMenu>

// The members are built in their declaration order: console, then viewer, then the tray icon,
// whose constructor takes both the viewer and the console, so both must already exist when it is
// made.
WindowSet::WindowSet(const Language &language)
    : language_(language)
    , chartProgram_(QCoreApplication::applicationDirPath() + QStringLiteral("/dialmeter-chart"))
    , console_(std::make_unique<ConsoleWindow>())
    , viewer_(std::make_unique<ConnectionViewer>())
    , trayIcon_(std::make_unique<TrayIcon>(language, *viewer_, *console_))
{
    // The viewer exists from the start and never goes through create(), so it takes the language
    // here rather than where the other windows do.
    language_.apply({viewer_.get()});
    // A request for the menu from the console opens the viewer's menu at the point it gives,
    // through showMenu.
    connect(console_.get(), &ConsoleWindow::menuRequested, this, &WindowSet::showMenu);
    connect(console_.get(), &ConsoleWindow::packageAlertRequested, this,
            [this] { showWindow(catalogue::packageAlert()); });

    // The menu's entries are controls of the viewer's designed window.
    const ConnectionViewer &viewer = *viewer_;
    // Quitting is not carried out here: the request is only passed on as quitRequested.
    connect(viewer.quitAction(), &QAction::triggered, this, &WindowSet::quitRequested);
    connect(viewer.aboutAction(), &QAction::triggered, this, [this] { showWindow(catalogue::aboutBox()); });
    connect(viewer.viewerAction(), &QAction::triggered, this, [this] { showWindow(catalogue::trayForm()); });
    connect(viewer.yearChartAction(), &QAction::triggered, this, &WindowSet::openYearChart);
    // The journal and the Options entries go through the typed accessors, which create the window
    // on first use, and then reload it.
    connect(viewer.journalAction(), &QAction::triggered, this, [this] { journalViewer().reload(); });
    connect(viewer.outlookAction(), &QAction::triggered, this, [this] { showWindow(catalogue::periodOutlook()); });
    connect(viewer.optionsAction(), &QAction::triggered, this, [this] { optionsDialog().reload(); });
    // Of "Montrer" and "Cacher", the menu offers the one that fits the console.
    connect(console_.get(), &ConsoleWindow::offerShowChanged, this, [&viewer](bool show) {
        // Exactly one of the two entries is visible for each value: true offers "Montrer" and
        // hides "Cacher", false does the reverse.
        viewer.showConsoleAction()->setVisible(show);
        viewer.hideConsoleAction()->setVisible(!show);
    });
}

WindowSet::~WindowSet()
{
    // A window that destroyed itself has already nulled its QPointer, so data() gives nullptr here
    // and deleting it does nothing.
    for (auto &[design, window] : others_)
        delete window.data();
}

CatalogueWindow *WindowSet::create(const catalogue::Window &design)
{
    // Designs are told apart by address: each catalogue function returns its one static instance.
    if (&design == &catalogue::optionsDialog()) {
        // setOptionsLogic must have run before the dialog is first asked for; the assertion checks
        // it in debug builds.
        Q_ASSERT(optionsLogic_);
        auto *dialog = new OptionsDialog(*optionsLogic_, language_);
        connect(dialog, &OptionsDialog::refused, this, &WindowSet::message);
        // The values are loaded once, at creation; later openings go through reload().
        dialog->loadValues();
        return dialog;
    }
    if (&design == &catalogue::aboutBox()) {
        auto *about = new AboutBox(language_);
        connect(about, &AboutBox::linkActivated, this, [](const QUrl &address) { QDesktopServices::openUrl(address); });
        return about;
    }
    if (&design == &catalogue::packageAlert()) {
        auto *alert = new AlertWindow(language_);
        // Acknowledging the alert makes the console show its package indicator.
        connect(alert, &AlertWindow::acknowledged, console_.get(), &ConsoleWindow::showPackageIndicator);
        return alert;
    }
    if (&design == &catalogue::journalViewer()) {
        Q_ASSERT(journal_);
        // Its journal is read when it is shown, once.
        auto *viewer = new JournalViewer(*journal_, language_);
        // Translated as it is made, because windowsToTranslate reaches only windows that already
        // exist.
        language_.apply({viewer});
        return viewer;
    }
    if (&design == &catalogue::periodOutlook()) {
        Q_ASSERT(outlookMeter_ && outlookWarnings_);
        auto *outlook = new OutlookWindow(*outlookMeter_, *outlookWarnings_);
        connect(outlook, &OutlookWindow::refused, this, &WindowSet::message);
        language_.apply({outlook});
        return outlook;
    }
    // Any design not matched above becomes a plain CatalogueWindow built from the design alone.
    auto *window = new CatalogueWindow(design);
    language_.apply({window});
    return window;
}

CatalogueWindow &WindowSet::window(const catalogue::Window &design)
{
    // The tray form is the viewer, made in the constructor; it never enters others_.
    if (&design == &catalogue::trayForm())
        return *viewer_;
    // operator[] adds a null QPointer the first time a design is asked for, and a QPointer also
    // turns null when its window is destroyed. In both cases the next call creates the window
    // again, for example an About box that destroyed itself.
    QPointer<CatalogueWindow> &slot = others_[&design];
    if (!slot)
        slot = create(design);
    return *slot;
}

OptionsDialog &WindowSet::optionsDialog()
{
    // The cast holds because create() makes an OptionsDialog for this design and nothing else
    // fills its slot.
    return static_cast<OptionsDialog &>(window(catalogue::optionsDialog()));
}

JournalViewer &WindowSet::journalViewer()
{
    return static_cast<JournalViewer &>(window(catalogue::journalViewer()));
}

QList<TranslationTarget *> WindowSet::windowsToTranslate()
{
    // The console comes first, then five designs in a fixed order; a design never created, or
    // destroyed since, is skipped and takes the language when create() next makes it.
    QList<TranslationTarget *> windows{console_.get()};
    for (const catalogue::Window *design : {&catalogue::optionsDialog(), &catalogue::trayForm(), &catalogue::aboutBox(),
                                            &catalogue::journalViewer(), &catalogue::periodOutlook()}) {
        if (design == &catalogue::trayForm())
            windows.append(viewer_.get());
        else if (const auto found = others_.find(design); found != others_.end() && found->second)
            windows.append(found->second.data());
    }
    // The tray icon's popup is added only while the tray icon has one.
    if (CatalogueWindow *popup = trayIcon_->popupWindow())
        windows.append(popup);
    return windows;
}

void WindowSet::showWindow(const catalogue::Window &design)
{
    // Raising and activating also bring a window that is already open to the front.
    CatalogueWindow &shown = window(design);
    shown.show();
    shown.raise();
    shown.activateWindow();
}

void WindowSet::openYearChart()
{
    // The year the Connection Viewer shows, when it is open; otherwise the
    // chart opens on the year of the period in progress.
    QStringList arguments;
    // When no year is selected, or the viewer is hidden, no --year is passed and the chart picks
    // its own year.
    if (viewer_->isVisible()) {
        if (const std::optional<int> year = viewer_->selectedYear())
            arguments << QStringLiteral("--year") << QString::number(*year);
    }
    // startDetached runs the chart as a separate process, so it goes on running after this local
    // QProcess goes out of scope.
    QProcess chart;
    chart.setProgram(chartProgram_);
    chart.setArguments(arguments);
    // On failure the user reads the program path and QProcess's own reason, through message.
    if (!chart.startDetached()) {
        emit message(language_.message(QStringLiteral("ChartNotStarted"),
                                       QStringLiteral("Le graphique de l'année n'a pas pu être ouvert (%1 : %2)."))
                         .arg(chartProgram_, chart.errorString()));
    }
}

void WindowSet::showMenu(const QPoint &globalPos)
{
    viewer_->menu()->popup(globalPos);
}
