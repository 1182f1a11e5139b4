// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConnectionViewer.h"

#include "YearReport.h"
#include "catalogue/DesignedNames.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QTimer>

// The window is built from the tray form's catalogue. The list model is parented to the window,
// which owns it.
ConnectionViewer::ConnectionViewer()
    : CatalogueWindow(catalogue::trayForm())
    , reportLines_(new QStringListModel(this))
{
    // With the model as the context, the connection ends with the model; clearing empties the list
    // without touching the year box.
    connect(clearButton(), &QPushButton::clicked, reportLines_, [this] { reportLines_->setStringList({}); });
}

ConnectionViewer::~ConnectionViewer() = default;

namespace names = designed::trayForm;

// Each accessor finds its control by the name that designed::trayForm gives it in the designed
// window.
QComboBox *ConnectionViewer::yearBox() const { return control<QComboBox>(names::yearBox); }
QListView *ConnectionViewer::reportList() const { return control<QListView>(names::reportList); }
QPushButton *ConnectionViewer::clearButton() const { return control<QPushButton>(names::clearButton); }
QTimer *ConnectionViewer::popupTimer() const { return control<QTimer>(names::popupTimer); }
QMenu *ConnectionViewer::menu() const { return menuOf(names::menu); }
QAction *ConnectionViewer::aboutAction() const { return control<QAction>(names::aboutAction); }
QAction *ConnectionViewer::viewerAction() const { return control<QAction>(names::viewerAction); }
QAction *ConnectionViewer::yearChartAction() const { return control<QAction>(names::yearChartAction); }
QAction *ConnectionViewer::journalAction() const { return control<QAction>(names::journalAction); }
QAction *ConnectionViewer::outlookAction() const { return control<QAction>(names::outlookAction); }
QAction *ConnectionViewer::optionsAction() const { return control<QAction>(names::optionsAction); }
QAction *ConnectionViewer::resetUserAction() const { return control<QAction>(names::resetUserAction); }
QAction *ConnectionViewer::resetDayAction() const { return control<QAction>(names::resetDayAction); }
QAction *ConnectionViewer::resetAllAction() const { return control<QAction>(names::resetAllAction); }
QAction *ConnectionViewer::showConsoleAction() const { return control<QAction>(names::showConsoleAction); }
QAction *ConnectionViewer::hideConsoleAction() const { return control<QAction>(names::hideConsoleAction); }
QAction *ConnectionViewer::quitAction() const { return control<QAction>(names::quitAction); }

void ConnectionViewer::setReport(YearReport &report)
{
    // The report is held by pointer, not owned: it must outlive the viewer or be replaced before
    // it goes.
    report_ = &report;
}

std::optional<int> ConnectionViewer::selectedYear() const
{
    bool number = false;
    // Surrounding spaces are ignored. "2024 " gives 2024, while "abc", "0" and "10000" give
    // nothing.
    const int year = yearBox()->currentText().trimmed().toInt(&number);
    if (number && year >= 1 && year <= 9999)
        return year;
    return std::nullopt;
}

void ConnectionViewer::itemViewsBuilt()
{
    // The model is attached here rather than in the constructor, once the item views have been
    // built.
    reportList()->setModel(reportLines_);
    // The year box reports a picked year, or a typed one when Enter is pressed.
    whenChosen(yearBox(), [this] { showYearReport(); });
}

void ConnectionViewer::showYearReport()
{
    // Until setReport is called, choosing a year leaves the list as it is. The year box's raw text
    // and the label's text are passed on as they stand.
    if (report_) {
        reportLines_->setStringList(
            report_->reportLines(yearBox()->currentText(), labelText(QStringLiteral("AnnéeC"))));
    }
}

void ConnectionViewer::closeEvent(QCloseEvent *event)
{
    // The viewer lives as long as the program: closing it hides it.
    event->ignore();
    hide();
}
