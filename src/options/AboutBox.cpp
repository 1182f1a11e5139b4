// SPDX-License-Identifier: GPL-3.0-or-later
#include "AboutBox.h"

#include "catalogue/DesignedNames.h"
#include "language/Language.h"
#include "system/Version.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

namespace {

// The window is deleted once closed, so one OK click closes and destroys it; no pointer to it may
// be used afterwards.
void closedBy(QPushButton *ok, QWidget &window)
{
    window.setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(ok, &QPushButton::clicked, &window, &QWidget::close);
}

} // namespace

QString AboutBox::versionText()
{
    return QStringLiteral("Dialmeter v") + QLatin1String(version::Text);
}

AboutBox::AboutBox(const Language &language)
    : CatalogueWindow(catalogue::aboutBox())
{
    language.apply({this});
    versionLabel()->setText(versionText());
    // Underlined to look like links; the filter routes their clicks to eventFilter().
    for (QLabel *label : {webSiteLink(), mailLink()}) {
        QFont font = label->font();
        font.setUnderline(true);
        label->setFont(font);
        label->installEventFilter(this);
    }
    closedBy(okButton(), *this);
}

QLabel *AboutBox::versionLabel() const { return control<QLabel>(designed::aboutBox::versionLabel); }
QLabel *AboutBox::webSiteLink() const { return control<QLabel>(designed::aboutBox::webSiteLink); }
QLabel *AboutBox::mailLink() const { return control<QLabel>(designed::aboutBox::mailLink); }
QPushButton *AboutBox::okButton() const { return control<QPushButton>(designed::aboutBox::okButton); }

bool AboutBox::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release opens an address, so a press that is dragged off and released
    // elsewhere opens nothing.
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // The shown addresses may be translated; the opened ones are fixed.
        if (watched == webSiteLink())
            emit linkActivated(QUrl(QStringLiteral("https://") + QString::fromLatin1(version::WebSite)));
        else if (watched == mailLink())
            emit linkActivated(QUrl(QStringLiteral("mailto:") + QString::fromLatin1(version::Contact)));
    }
    // The event is passed on, not consumed, so the label still handles it.
    return CatalogueWindow::eventFilter(watched, event);
}

AlertWindow::AlertWindow(const Language &language)
    : CatalogueWindow(catalogue::packageAlert())
{
    language.apply({this});
    // Connected before closedBy(), so `acknowledged` is emitted before the close on the same
    // click, since Qt calls slots in the order they were connected.
    connect(okButton(), &QPushButton::clicked, this, &AlertWindow::acknowledged);
    closedBy(okButton(), *this);
}

QPushButton *AlertWindow::okButton() const { return control<QPushButton>(designed::packageAlert::okButton); }
