// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/CatalogueWindow.h"
#include "catalogue/DesignedNames.h"

#include <QLabel>

// The periodic pop-up ("Form6"): a title and the month's total since a time,
// under a surface over the whole window that takes the user's click.
class PopupWindow final : public CatalogueWindow {
public:
    explicit PopupWindow(Qt::WindowFlags extraFlags)
        : CatalogueWindow(catalogue::popup(), nullptr, extraFlags)
    {
    }

    QLabel *titleLabel() const { return control<QLabel>(designed::popup::titleLabel); }
    // "Total: ", before the figure.
    QLabel *totalHeading() const { return control<QLabel>(designed::popup::totalHeading); }
    QLabel *totalLabel() const { return control<QLabel>(designed::popup::totalLabel); }
    QLabel *sinceLabel() const { return control<QLabel>(designed::popup::sinceLabel); }
    QLabel *clickSurface() const { return control<QLabel>(designed::popup::clickSurface); }
};
