/*
 * Draws one result row and loads its picture. The constructor takes a picture that is already
 * cached at once. When the address can be loaded, it starts the load coroutine instead and shows a
 * spinner over the picture square until the load ends. paintEvent then draws the picture, or the
 * kind's icon once no load is pending. squareRect places the square on the start side, and resize
 * and layout-direction changes move the spinner with it; a press and release inside the drawn box
 * run the tap callback.
 */
#include "presentation/screens/search/SearchResultTile.h"

#include "helpers/Translator.h"
#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/ArcSpinner.h"
#include "presentation/widgets/CoverPixmap.h"
#include "presentation/widgets/NetworkImageLoader.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

namespace {
constexpr qreal kRadius = 14;
constexpr int kPadding = 10;
constexpr char32_t kChevron = 0xf054;
} // namespace

SearchResultTile::SearchResultTile(SearchHit hit, bool focused, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_hit(std::move(hit)), m_focused(focused), m_look(this, kLookMs, QEasingCurve::Linear, focused ? 1 : 0), m_onTap(std::move(onTap))
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_typeLabel = i18n::tr(m_hit.typeKey());
    const QString address = m_hit.image();
    // With no address there is no load and no spinner, so the kind's icon is painted in the
    // square.
    if (address.isEmpty()) return;
    const QUrl url(address);
    m_picture = NetworkImageLoader::instance().cached(url);
    // Only a picture that is missing from the cache and loadable is fetched; otherwise m_loading
    // stays false and the icon shows.
    if (m_picture.isNull() && NetworkImageLoader::isLoadable(url)) {
        m_loading = true;
        m_spinner = new ArcSpinner({MyThemApp::primary(), 2, 18, 1000}, this);
        m_spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The task is not kept; the QPointer lets the coroutine notice a tile that was destroyed
        // while it waited.
        auto loading = load(QPointer<SearchResultTile>(this), address);
        Q_UNUSED(loading);
    }
}

char32_t SearchResultTile::iconOf(SearchHit::Type type)
{
    switch (type) {
    case SearchHit::Type::live: return 0xf519;
    case SearchHit::Type::movie: return 0xf008;
    case SearchHit::Type::serie: return 0xe131;
    }
    // Reached only for a value outside the three listed kinds.
    return 0xf008;
}

QCoro::Task<> SearchResultTile::load(QPointer<SearchResultTile> self, QString address)
{
    const QPixmap picture = co_await NetworkImageLoader::instance().load(QUrl(address), self.data());
    // The tile may be gone by the time the picture arrives, and then nothing is touched.
    if (!self) co_return;
    self->m_loading = false;
    if (self->m_spinner) self->m_spinner->hide();
    self->m_picture = picture;
    self->update();
}

void SearchResultTile::setFocused(bool focused)
{
    if (m_focused == focused) return;
    m_focused = focused;
    m_look.setTarget(focused ? 1.0 : 0.0);
}

// The height adds kGap below the 64 px box; boxRect leaves that strip empty as the space between
// rows.
QSize SearchResultTile::sizeHint() const { return {400, kHeight + kGap}; }

QRectF SearchResultTile::boxRect() const { return QRectF(0, 0, width(), kHeight).adjusted(2, 2, -2, -2); }

QRectF SearchResultTile::squareRect() const
{
    const QRectF box = boxRect();
    // Centred in the box, which runs from 2 to 62: top = 2 + (60 - 44) / 2 = 10.
    const qreal top = box.top() + (box.height() - kPicture) / 2;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    return QRectF(rtl ? box.right() - kPadding - kPicture : box.left() + kPadding, top, kPicture, kPicture);
}

void SearchResultTile::placeSpinner()
{
    if (m_spinner) m_spinner->setGeometry(squareRect().toAlignedRect());
}

void SearchResultTile::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeSpinner();
}

void SearchResultTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = boxRect();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    QPainterPath shape;
    shape.addRoundedRect(box, kRadius, kRadius);
    if (m_look.level() > 0) {
        QColor glow = MyThemApp::focusRing();
        // Three strokes are drawn, widest and faintest first. At full level, i = 3 gives width 6
        // at alpha 0.033 and i = 1 gives width 2 at alpha 0.1, so the glow brightens towards the
        // edge.
        for (int i = 3; i >= 1; --i) {
            glow.setAlphaF(float(0.10 * m_look.level() * (4 - i) / 3.0));
            p.setPen(QPen(glow, i * 2.0));
            p.setBrush(Qt::NoBrush);
            p.drawPath(shape);
        }
    }
    p.fillPath(shape, MyThemApp::card());

    // The picture square at the start side.
    const QRectF square = squareRect();
    QPainterPath clip;
    clip.addRoundedRect(square, 8, 8);
    p.fillPath(clip, MyThemApp::panelDark());
    if (!m_picture.isNull()) {
        p.save();
        p.setClipPath(clip);
        p.drawPixmap(square.topLeft(), coverPixmap(m_picture, square.size().toSize(), devicePixelRatioF()));
        p.restore();
    } else if (!m_loading) {
        FaIcon::paint(p, square.adjusted(12, 12, -12, -12), iconOf(m_hit.type), FaIcon::Style::Solid,
                      MyThemApp::primary());
    }

    // The chevron at the end side, pointing along the reading direction.
    const qreal chevronW = 14;
    const QRectF chevron(rtl ? box.left() + kPadding + 4 : box.right() - kPadding - 4 - chevronW,
                         box.center().y() - 7, chevronW, 14);
    p.save();
    // Under right-to-left the chevron is flipped about its own centre, so it points to the left.
    if (rtl) {
        p.translate(chevron.center());
        p.scale(-1, 1);
        p.translate(-chevron.center());
    }
    FaIcon::paint(p, chevron, kChevron, FaIcon::Style::Solid, MyThemApp::whiteAt(0.25));
    p.restore();

    // The name over the kind.
    const qreal textStart = rtl ? chevron.right() + 12 : square.right() + 12;
    const qreal textEnd = rtl ? square.left() - 12 : chevron.left() - 12;
    // Clamped at zero, so a very narrow tile gives an empty box rather than a negative width.
    const QRectF textBox(textStart, box.top() + 10, std::max<qreal>(0, textEnd - textStart), box.height() - 20);
    // Absolute: the painter would mirror a plain right alignment back to the left under right-to-left.
    const Qt::Alignment align = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    p.setFont(MyThemApp::font(16, QFont::Bold));
    p.setPen(Qt::white);
    const QFontMetricsF fm(p.font());
    // The 40 px text box is split in halves: the name in the upper 20 px, the icon and kind label
    // in the lower.
    const QRectF nameBox(textBox.left(), textBox.top(), textBox.width(), textBox.height() / 2);
    p.drawText(nameBox, int(align | Qt::AlignVCenter), fm.elidedText(m_hit.name(), Qt::ElideRight, nameBox.width()));
    const QRectF kindBox(textBox.left(), nameBox.bottom(), textBox.width(), textBox.height() / 2);
    const qreal icon = 12;
    const QRectF iconBox(rtl ? kindBox.right() - icon : kindBox.left(), kindBox.center().y() - icon / 2, icon, icon);
    FaIcon::paint(p, iconBox, iconOf(m_hit.type), FaIcon::Style::Solid, MyThemApp::primary());
    p.setFont(MyThemApp::font(12, QFont::Medium));
    p.setPen(MyThemApp::primary());
    const QRectF labelBox = rtl ? kindBox.adjusted(0, 0, -(icon + 6), 0) : kindBox.adjusted(icon + 6, 0, 0, 0);
    p.drawText(labelBox, int(align | Qt::AlignVCenter), m_typeLabel);

    const QColor ring = m_look.level() > 0 ? MyThemApp::focusRing() : MyThemApp::whiteAt(0.06);
    // The outline thickens from 1 px to 2.5 px as the focus level goes to 1; unfocused, it is a
    // faint 1 px line.
    p.setPen(QPen(ring, m_look.level() > 0 ? 1 + 1.5 * m_look.level() : 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

void SearchResultTile::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) {
        placeSpinner();
        update();
    }
}

void SearchResultTile::mousePressEvent(QMouseEvent *event)
{
    // Only a left press inside the box arms the tap; a press in the gap below it does not.
    m_pressed = event->button() == Qt::LeftButton && boxRect().contains(event->position());
    event->accept();
}

void SearchResultTile::mouseReleaseEvent(QMouseEvent *event)
{
    const bool tap = m_pressed && event->button() == Qt::LeftButton && boxRect().contains(event->position());
    m_pressed = false;
    event->accept();
    // Both press and release must fall in the box, and the callback runs as the last step, after
    // the event is accepted.
    if (tap && m_onTap) m_onTap();
}
