// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConsoleWindow.h"

#include "ConsoleCore.h"
#include "SkinShape.h"
#include "catalogue/DesignedNames.h"
#include "catalogue/ToolWindows.h"
#include "catalogue/Twips.h"
#include "system/DisplayPlatform.h"

#include <algorithm>

#include <QGuiApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWindow>

namespace {

ConsoleMouse::Button buttonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return ConsoleMouse::Button::Left;
    case Qt::RightButton:
        return ConsoleMouse::Button::Right;
    default:
        return ConsoleMouse::Button::Other;
    }
}

// A figure is drawn as its label would draw it, fill and text in one painter:
// the label's frame pass and the toolkit's separate background painter cost
// more than the text itself, every second.
void paintFigure(QLabel &figure)
{
    QPainter painter(&figure);
    painter.fillRect(figure.rect(), figure.palette().brush(figure.backgroundRole()));
    painter.drawText(figure.contentsRect(), QStyle::visualAlignment(figure.layoutDirection(), figure.alignment()),
                     figure.text());
}

} // namespace

ConsoleWindow::ConsoleWindow(QWidget *parent)
    : CatalogueWindow(catalogue::console(), parent, Qt::Tool)
    , placed_(twips::toWindowPixels(catalogue::console().left), twips::toWindowPixels(catalogue::console().top))
{
    // Until the console is placed from the store it stands where it was
    // designed to (a console hidden by fading keeps that left edge).
    move(placed_);
    // The console's outline is its skin's: the pure red around it is cut away.
    QLabel *skin = this->skin();
    const QImage box = skinBox(skin->pixmap().toImage(), skin->size());
    const QRegion outline = outlineRegion(box);
    const QString platform = QGuiApplication::platformName();
    const bool cutByWindowSystem = displayplatform::cutsWindowsToMasks(platform);
    // Where a compositor draws the desktop the red becomes transparent pixels:
    // a Wayland compositor cuts no window to a shape, and one that runs X11
    // windows may draw them whole.
    if (!cutByWindowSystem || (platform == QLatin1String("xcb") && desktopShowsOpacity())) {
        setAttribute(Qt::WA_TranslucentBackground);
        skin->setAutoFillBackground(false);
        skin->setPixmap(QPixmap::fromImage(seeThroughSkin(box, outline)));
        skin->setAlignment(Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignTop);
    }
    // The windowing system cuts the window to its outline; a Wayland compositor
    // takes it as the input region, so a click on a see-through corner reaches
    // what lies beneath. A widget mask would also clip each repaint of the
    // figures to this many-sided region, which costs more than painting them:
    // where the red is not cut away it is transparent already.
    create();
    windowHandle()->setMask(outline);

    surface_ = mouseSurface();
    surface_->installEventFilter(this);
    packageIndicator()->installEventFilter(this);

    // The figures keep their designed size: a new text then does not post the
    // skin a request to lay out its children again, every second. Digits and
    // colons need no shaping, which would be most of the cost of drawing them.
    // Each fills its whole box, so nothing beneath it is painted again.
    figures_ = {monthFigure(), dayFigure(), userFigure()};
    for (QLabel *figure : figures_) {
        figure->setFixedSize(figure->size());
        QFont font = figure->font();
        font.setStyleStrategy(QFont::PreferNoShaping);
        figure->setFont(font);
        figure->setAttribute(Qt::WA_OpaquePaintEvent);
        figure->installEventFilter(this);
    }
}

namespace names = designed::console;

QLabel *ConsoleWindow::skin() const { return control<QLabel>(names::skin); }
QLabel *ConsoleWindow::statusLabel() const { return control<QLabel>(names::statusLabel); }
QLabel *ConsoleWindow::monthFigure() const { return control<QLabel>(names::monthFigure); }
QLabel *ConsoleWindow::dayFigure() const { return control<QLabel>(names::dayFigure); }
QLabel *ConsoleWindow::userFigure() const { return control<QLabel>(names::userFigure); }
QLabel *ConsoleWindow::userHeading() const { return control<QLabel>(names::userHeading); }
QFrame *ConsoleWindow::percentFill() const { return control<QFrame>(names::percentFill); }
QFrame *ConsoleWindow::percentFrame() const { return control<QFrame>(names::percentFrame); }
QLabel *ConsoleWindow::percentCaption() const { return control<QLabel>(names::percentCaption); }
QLabel *ConsoleWindow::packageIndicator() const { return control<QLabel>(names::packageIndicator); }
QLabel *ConsoleWindow::mouseSurface() const { return control<QLabel>(names::mouseSurface); }
QTimer *ConsoleWindow::slideTimer() const { return control<QTimer>(names::slideTimer); }
QTimer *ConsoleWindow::hideFadeTimer() const { return control<QTimer>(names::hideFadeTimer); }
QTimer *ConsoleWindow::popupFadeTimer() const { return control<QTimer>(names::popupFadeTimer); }

void ConsoleWindow::attach(ConsoleCore &core)
{
    core_ = &core;
    ConsoleHiding &hiding = core.hiding();
    connect(slideTimer(), &QTimer::timeout, this, [&hiding] { hiding.slideStep(); });
    connect(hideFadeTimer(), &QTimer::timeout, this, [&hiding] { hiding.hideFadeStep(); });
    connect(popupFadeTimer(), &QTimer::timeout, this, [&hiding] { hiding.popupFadeStep(); });
}

bool ConsoleWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *figure = std::find(figures_.begin(), figures_.end(), watched); figure != figures_.end()) {
        if (event->type() != QEvent::Paint)
            return false;
        paintFigure(**figure);
        return true;
    }
    if (!core_)
        return false;
    const bool surface = watched == surface_;
    switch (event->type()) {
    case QEvent::Paint:
        // The surface catches the mouse over the whole console and shows
        // nothing: every repaint of the figures beneath it would paint it too.
        return surface && surface_->text().isEmpty();
    case QEvent::MouseButtonDblClick:
        core_->mouse().doubleClicked();
        return true;
    case QEvent::MouseButtonPress:
        if (surface) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            core_->mouse().pressed(buttonOf(mouse->button()), mouse->globalPosition().toPoint());
        }
        return surface;
    case QEvent::MouseMove:
        if (surface)
            core_->mouse().moved(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        return surface;
    case QEvent::MouseButtonRelease:
        if (surface) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            core_->mouse().released(buttonOf(mouse->button()), mouse->globalPosition().toPoint());
        }
        return surface;
    default:
        return false;
    }
}

void ConsoleWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    if (core_)
        core_->hiding().hideIfShown();
}

void ConsoleWindow::showCounters(const QString &month, const QString &day, const QString &user)
{
    const QString *texts[] = {&month, &day, &user};
    for (std::size_t i = 0; i < figures_.size(); ++i)
        figures_[i]->setText(*texts[i]);
}

void ConsoleWindow::setUserHeading(const QString &text)
{
    userHeading()->setText(text);
}

void ConsoleWindow::placeLeft(qint64 left)
{
    placed_.setX(twips::toWindowPixels(left));
    move(placed_);
}

void ConsoleWindow::placeTop(qint64 top)
{
    placed_.setY(twips::toWindowPixels(top));
    move(placed_);
}

qint64 ConsoleWindow::leftTwips() const
{
    return twips::fromPixels(placed_.x());
}

qint64 ConsoleWindow::topTwips() const
{
    return twips::fromPixels(placed_.y());
}

ConsoleView::OnScreen ConsoleWindow::onScreen(qint64 left, qint64 top) const
{
    const QRect place(twips::toWindowPixels(left), twips::toWindowPixels(top), width(), height());
    QRegion screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens += screen->geometry();
    if (!screens.intersects(place))
        return OnScreen::None;
    return QRegion(place).subtracted(screens).isEmpty() ? OnScreen::Wholly : OnScreen::Partly;
}

void ConsoleWindow::startSystemMove()
{
    if (QWindow *window = windowHandle())
        window->startSystemMove();
}

std::optional<qint64> ConsoleWindow::standingLeftTwips() const
{
    const std::optional<QPoint> at = shownAt(*this);
    return at ? std::optional(twips::fromPixels(at->x())) : std::nullopt;
}

void ConsoleWindow::setOpacity(int alpha)
{
    setAlpha(alpha);
}

void ConsoleWindow::setPutAway(bool away)
{
    putAway_ = away;
    CatalogueWindow::setVisible(wanted_ && !putAway_);
}

void ConsoleWindow::setVisible(bool visible)
{
    wanted_ = visible;
    CatalogueWindow::setVisible(visible && !putAway_);
}

void ConsoleWindow::setOnTop(bool onTop)
{
    setStaysOnTop(onTop);
}

void ConsoleWindow::setMovableCursor(bool movable)
{
    surface_->setCursor(movable ? Qt::SizeAllCursor : Qt::ArrowCursor);
}

void ConsoleWindow::setTimerRunning(Timer timer, bool running)
{
    QTimer *t = timer == Timer::Slide ? slideTimer() : timer == Timer::HideFade ? hideFadeTimer() : popupFadeTimer();
    if (running)
        t->start();
    else
        t->stop();
}

void ConsoleWindow::offerShow(bool show)
{
    emit offerShowChanged(show);
}

void ConsoleWindow::openMenuAt(const QPoint &globalPixels)
{
    emit menuRequested(globalPixels);
}

void ConsoleWindow::requestPopup()
{
    emit popupRequested();
}

void ConsoleWindow::setPercentBarVisible(bool visible)
{
    percentFill()->setVisible(visible);
    percentFrame()->setVisible(visible);
}

void ConsoleWindow::setPercentBar(int fillWidthPixels, const QString &caption)
{
    QFrame *fill = percentFill();
    fill->resize(fillWidthPixels, fill->height());
    percentCaption()->setText(caption);
}

void ConsoleWindow::showPackageIndicator()
{
    packageIndicator()->show();
}

void ConsoleWindow::hidePackageIndicator()
{
    packageIndicator()->hide();
}

void ConsoleWindow::openPackageAlert()
{
    emit packageAlertRequested();
}

void ConsoleWindow::setStatus(const QString &text)
{
    statusLabel()->setText(text);
}

void ConsoleWindow::setSurfaceToolTip(const QString &text)
{
    surface_->setToolTip(text);
}
