// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/CatalogueWindow.h"

#include <optional>

class QListView;
class QPushButton;
class QStringListModel;
class QTimer;
class YearReport;

// The Connection Viewer ("Form2"): the year box, the report of that year, and
// the button that clears it. Closing it only hides it. The designed window also
// holds the menu of the tray icon and the console, and the pop-up's animation
// timer, which language files address as its controls: the tray reaches them
// here.
class ConnectionViewer final : public CatalogueWindow {
    Q_OBJECT
public:
    ConnectionViewer();
    ~ConnectionViewer() override;

    // From now on the year box's report comes from this.
    void setReport(YearReport &report);
    // The list: the report of the year in the year box.
    void showYearReport();
    // The year in the year box, when it is one (1 to 9999).
    std::optional<int> selectedYear() const;

    QComboBox *yearBox() const;
    QListView *reportList() const;
    QPushButton *clearButton() const;
    // Steps the pop-up's animation.
    QTimer *popupTimer() const;
    // The menu of the icon and the console, and its entries.
    QMenu *menu() const;
    QAction *aboutAction() const;
    QAction *viewerAction() const;
    QAction *yearChartAction() const;
    QAction *journalAction() const;
    QAction *outlookAction() const;
    QAction *optionsAction() const;
    QAction *resetUserAction() const;
    QAction *resetDayAction() const;
    QAction *resetAllAction() const;
    // "Montrer" and "Cacher": the menu offers one of the two.
    QAction *showConsoleAction() const;
    QAction *hideConsoleAction() const;
    QAction *quitAction() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void itemViewsBuilt() override;

private:
    YearReport *report_ = nullptr;
    QStringListModel *reportLines_;
};
