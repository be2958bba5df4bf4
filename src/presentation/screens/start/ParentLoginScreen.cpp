#include "presentation/screens/start/ParentLoginScreen.h"

#include "BuildConfig.h"
#include "helpers/Translator.h"
#include "logic/HolderRegistry.h"
#include "logic/blocs/AuthBloc.h"
#include "logic/blocs/DeviceAuthBloc.h"
#include "logic/cubits/SettingsCubit.h"
#include "platform/core/SoundPlayer.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/Resources.h"
#include "presentation/widgets/Toasts.h"
#include "platform/ui/Units.h"
#include "presentation/Routes.h"
#include "presentation/screens/start/ParentLoginFocus.h"
#include "presentation/screens/start/QrCodeView.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/ArcSpinner.h"
#include "presentation/widgets/CardTallButton.h"
#include "presentation/widgets/ConfirmExit.h"
#include "presentation/widgets/CoverPixmap.h"
#include "presentation/widgets/KeylessScrollArea.h"
#include "presentation/widgets/LogoLabel.h"
#include "presentation/widgets/NetworkImageLoader.h"
#include "repository/api/DeviceApi.h"
#include "repository/locale/LocaleApi.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

// Room on both sides of the boxes so the shaken row is never cut.
constexpr int kShakeRoom = PinKeypad::kShakeAmplitude + 2;
constexpr qreal kLanguageButtonHeight = 40;
constexpr qreal kLanguageButtonFont = 13;
constexpr int kCornerInset = 12;
constexpr int kLogoHeight = 110;
constexpr int kLogoTop = 20;

// The code field: it takes the typing, pasting and input method, but draws nothing; the boxes
// beneath show its content.
class HiddenCodeField final : public QLineEdit {
public:
    explicit HiddenCodeField(QWidget *parent) : QLineEdit(parent)
    {
        setFrame(false);
        setFocusPolicy(Qt::StrongFocus);
        setContextMenuPolicy(Qt::NoContextMenu);
        setInputMethodHints(Qt::ImhPreferUppercase | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
        setAttribute(Qt::WA_TranslucentBackground);
        setLayoutDirection(Qt::LeftToRight);
    }

protected:
    void paintEvent(QPaintEvent *) override {}
};

// The white card of the QR panel, with a soft shadow around it.
class QrCard final : public QWidget {
public:
    static constexpr int kShadow = 10;
    explicit QrCard(QWidget *parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF card = QRectF(rect()).adjusted(kShadow, kShadow, -kShadow, -kShadow);
        // The shadow: rings fading outwards, a little lower than the card.
        for (int i = kShadow; i > 0; --i) {
            QPainterPath ring;
            ring.addRoundedRect(card.adjusted(-i, -i + 3, i, i + 3), 24 + i, 24 + i);
            p.fillPath(ring, QColor(0, 0, 0, 6));
        }
        QPainterPath path;
        path.addRoundedRect(card, 24, 24);
        p.fillPath(path, QColor(255, 255, 255, qRound(255 * 0.92)));
    }
};

QLabel *plainLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    // Texts here may come from the backend: never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

void setTextColor(QLabel *label, const QColor &color)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
}
} // namespace

// The six boxes, always left to right, drawn moved by the shake; the hidden field lies over them.
class ParentLoginScreen::CodeBoxes final : public QWidget {
public:
    CodeBoxes(ParentLoginScreen *screen, QWidget *parent) : QWidget(parent), m_screen(screen)
    {
        setFixedSize(kCodeAreaWidth + 2 * kShakeRoom, kBoxHeight);
        setLayoutDirection(Qt::LeftToRight);
    }
    // Where the six boxes lie when at rest.
    QRect boxesRect() const { return QRect(kShakeRoom, 0, kCodeAreaWidth, kBoxHeight); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QString &code = m_screen->m_code;
        const bool error = m_screen->m_errorLook;
        const bool cursorShown = m_screen->codeFieldHasFocus();
        const qreal dx = m_screen->shakeOffset();
        p.setFont(MyThemApp::font(30, QFont::Bold));
        for (int i = 0; i < kCodeLength; ++i) {
            const QRectF box(kShakeRoom + dx + i * (kBoxWidth + 2 * kBoxMargin) + kBoxMargin, 0, kBoxWidth,
                             kBoxHeight);
            const bool filled = code.size() > i;
            QColor fill = error ? QColor::fromRgba(MyThemApp::kAlertFill) : QColor(Qt::white);
            fill.setAlphaF(error ? 0.12 : 0.08);
            QColor border;
            qreal width = 1.5;
            if (error) {
                border = QColor::fromRgba(MyThemApp::kErrorRed);
                width = 2.5;
            } else if (filled) {
                border = QColor::fromRgba(MyThemApp::kFocusRing);
                width = 2.5;
            } else if (cursorShown && i == code.size()) {
                border = QColor::fromRgba(MyThemApp::kFocusRing);
            } else {
                border = QColor(255, 255, 255, qRound(255 * 0.38));
            }
            // The border lies inside the box, as wide as it is.
            const QRectF inner = box.adjusted(width / 2, width / 2, -width / 2, -width / 2);
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
            p.drawRoundedRect(box, 14, 14);
            p.setPen(QPen(border, width));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(inner, 14 - width / 2, 14 - width / 2);
            if (filled) {
                p.setPen(Qt::white);
                p.drawText(box, Qt::AlignCenter, code.mid(i, 1));
            }
        }
    }

private:
    ParentLoginScreen *m_screen;
};

ParentLoginScreen::ParentLoginScreen(QWidget *parent) : Page(parent), m_sound(SoundPlayer::create())
{
    Resources::ensureRegistered();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);

    m_shake = new QVariantAnimation(this);
    m_shake->setDuration(kShakeMs);
    m_shake->setStartValue(0.0);
    m_shake->setEndValue(1.0);
    connect(m_shake, &QVariantAnimation::valueChanged, this, [this] { m_codeArea->update(); });
    connect(m_shake, &QVariantAnimation::finished, this, [this] { m_codeArea->update(); });

    m_scroll = new KeylessScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setAttribute(Qt::WA_TranslucentBackground);

    auto *content = new QWidget;
    auto *outer = new QVBoxLayout(content);
    outer->setContentsMargins(24, kLogoTop + kLogoHeight + 12, 24, 24);
    outer->addStretch(1);
    auto *centre = new QHBoxLayout;
    centre->addStretch(1);

    // The card is always on the left of the QR panel, whatever the interface direction.
    m_row = new QWidget(content);
    m_row->setLayoutDirection(Qt::LeftToRight);
    m_row->setMaximumWidth(kMaxContentWidth);
    m_row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *row = new QHBoxLayout(m_row);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kCardGap);
    m_card = buildPairingCard();
    m_qrPanel = buildQrPanel();
    row->addWidget(m_card, 1, Qt::AlignVCenter);
    row->addWidget(m_qrPanel, 0, Qt::AlignVCenter);

    centre->addWidget(m_row, 100);
    centre->addStretch(1);
    outer->addLayout(centre);
    outer->addStretch(1);
    m_scroll->setWidget(content);
    // The scroll area paints its content's background by default; the page's own shows through.
    content->setAutoFillBackground(false);

    m_logo = makeLogoLabel(kLogoHeight, this);

    m_language = new CardTallButton(this);
    m_language->setCompact(true);
    m_language->setFaceHeight(kLanguageButtonHeight);
    m_language->setFontSize(kLanguageButtonFont);
    m_language->setOnTap([this] { toggleLanguage(); });

    m_field->installEventFilter(this);

    DeviceAuthBloc *device = holder<DeviceAuthBloc>();
    if (device) {
        m_loading = std::holds_alternative<DeviceAuthLoading>(*device->state());
        // Only states emitted from now on count: an earlier result (the start-up check) is not ours.
        device->listen(this, [this](const DeviceAuthState &state) {
            m_loading = std::holds_alternative<DeviceAuthLoading>(state);
            m_spinner->setActive(m_loading);
            if (std::holds_alternative<DeviceAuthSuccess>(state)) {
                if (auto *auth = holder<AuthBloc>()) auth->add(AuthGetUser{});
                if (auto *settings = holder<SettingsCubit>()) settings->rememberAsParentLanguage();
                const char *next = LocaleApi::isDevicePinEnabled() ? Routes::deviceLock : Routes::tv;
                if (Navigator *nav = Navigator::of(this)) nav->replaceAllNamed(QString::fromLatin1(next));
            } else if (const auto *failed = std::get_if<DeviceAuthFailed>(&state)) {
                onPairingFailed();
                if (failed->message)
                    showWarningToast(this, i18n::tr(QStringLiteral("login")), i18n::tr(*failed->message));
            }
        });
    }
    m_spinner->setActive(m_loading);
    if (auto *settings = holder<SettingsCubit>())
        settings->listen(this, [this](const SettingsState &) { refreshLanguageLabel(); });

    retranslate();
    followDirection();
    auto task = loadBackground();
    Q_UNUSED(task);
}

ParentLoginScreen::~ParentLoginScreen() = default;

QWidget *ParentLoginScreen::buildPairingCard()
{
    auto *card = new QWidget;
    card->setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_title = plainLabel(card);
    setTextColor(m_title, Qt::white);
    m_subtitle = plainLabel(card);
    setTextColor(m_subtitle, QColor(255, 255, 255, qRound(255 * 0.70)));
    m_subtitle->setFont(MyThemApp::font(14, QFont::Normal));

    m_codeArea = new CodeBoxes(this, card);
    m_field = new HiddenCodeField(m_codeArea);
    m_field->setGeometry(m_codeArea->boxesRect());
    connect(m_field, &QLineEdit::textEdited, this, &ParentLoginScreen::onCodeChanged);

    // Keeps its slot while idle.
    m_spinner = new ArcSpinner({MyThemApp::progress(), 2.5, 22, 1000}, card);
    m_spinner->setFixedSize(22, 22);
    m_spinner->setActive(false);

    column->addWidget(m_title);
    column->addSpacing(6);
    column->addWidget(m_subtitle);
    column->addSpacing(28);
    column->addWidget(m_codeArea, 0, Qt::AlignHCenter);
    column->addSpacing(20);
    column->addWidget(m_spinner, 0, Qt::AlignHCenter);
    return card;
}

QWidget *ParentLoginScreen::buildQrPanel()
{
    auto *panel = new QrCard(nullptr);
    auto *column = new QVBoxLayout(panel);
    const int pad = QrCard::kShadow + 16;
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(0);

    m_qr = new QrCodeView(panel);
    m_qr->setText(QString::fromUtf8(BuildConfig::websiteUrl));

    m_scanText = plainLabel(panel);
    m_scanText->setFont(MyThemApp::font(11, QFont::Normal));
    setTextColor(m_scanText, QColor::fromRgba(MyThemApp::kPanelText));
    m_scanText->setFixedWidth(160);

    m_hostText = plainLabel(panel);
    m_hostText->setFont(MyThemApp::font(13, QFont::Bold));
    setTextColor(m_hostText, QColor::fromRgba(MyThemApp::kSecondary));
    m_hostText->setText(hostText(QString::fromUtf8(BuildConfig::websiteUrl)));

    column->addWidget(m_qr, 0, Qt::AlignHCenter);
    column->addSpacing(10);
    column->addWidget(m_scanText, 0, Qt::AlignHCenter);
    column->addSpacing(4);
    column->addWidget(m_hostText, 0, Qt::AlignHCenter);
    return panel;
}

QString ParentLoginScreen::sanitize(const QString &text)
{
    static const QRegularExpression notAllowed(QStringLiteral("[^A-Z0-9]"));
    QString code = text.toUpper();
    code.remove(notAllowed);
    return code.left(kCodeLength);
}

QString ParentLoginScreen::hostText(const QString &websiteUrl)
{
    QString host = websiteUrl;
    const qsizetype scheme = host.indexOf(QStringLiteral("://"));
    if (scheme >= 0) host = host.mid(scheme + 3);
    while (host.endsWith(QLatin1Char('/'))) host.chop(1);
    return host;
}

bool ParentLoginScreen::codeFieldHasFocus() const
{
    // The window's focus widget, so that the cursor box stays while another window is active.
    return m_zone == Zone::Code && window()->focusWidget() == m_field;
}

QWidget *ParentLoginScreen::codeArea() const { return m_codeArea; }

qreal ParentLoginScreen::shakeOffset() const
{
    if (m_shake->state() != QAbstractAnimation::Running) return 0;
    return PinKeypad::shakeOffsetAt(m_shake->currentValue().toReal());
}

void ParentLoginScreen::onCodeChanged(const QString &text)
{
    const QString code = sanitize(text);
    // The field holds exactly what the boxes show.
    if (code != text) m_field->setText(code);
    m_code = code;
    m_errorLook = false;
    m_codeArea->update();
    if (m_code.size() == kCodeLength && !m_submitting) {
        m_submitting = true;
        // Off the field, so further typing cannot change the code that was sent.
        setZone(Zone::None);
        submit();
    }
}

void ParentLoginScreen::submit()
{
    if (auto *device = holder<DeviceAuthBloc>()) device->add(DevicePair{m_code, kDeviceName});
}

void ParentLoginScreen::onPairingFailed()
{
    PinKeypad::vibrate();
    m_shake->stop();
    m_shake->start();
    m_errorLook = true;
    m_codeArea->update();
    // Half a second for the red boxes to be seen, then a fresh start; the red stays until the next edit.
    QTimer::singleShot(kErrorResetMs, this, [this] {
        m_submitting = false;
        m_field->setText(QString());
        m_code.clear();
        m_codeArea->update();
        focusCodeField();
    });
}

void ParentLoginScreen::onCodeFocusIn(Qt::FocusReason reason)
{
    // A tap on the boxes moves the screen's focus to the field; any other arrival (a tab walk past
    // it, say) leaves the model where it is.
    if (reason == Qt::MouseFocusReason && m_zone != Zone::Code) setZone(Zone::Code);
    // The window losing and regaining activation leaves the field's focus as it was (no pop).
    if (m_zone == Zone::Code && reason != Qt::ActiveWindowFocusReason) m_sound->play(kPopSound);
}

void ParentLoginScreen::toggleLanguage()
{
    auto *settings = holder<SettingsCubit>();
    if (!settings) return;
    const bool arabic = settings->state()->uiLanguage == QLatin1String("ar_SA");
    settings->changeLanguage(arabic ? QStringLiteral("en_US") : QStringLiteral("ar_SA"));
}

void ParentLoginScreen::confirmExit()
{
    auto task = ::confirmExit(this);
    Q_UNUSED(task);
}

void ParentLoginScreen::focusCodeField() { setZone(Zone::Code); }

void ParentLoginScreen::setZone(Zone zone)
{
    m_zone = zone;
    // In the code zone the page hands the focus it is given on to the field: a tap beside the
    // boxes, a dialog closing or the window coming back then leave the keys with the field. In
    // the other zones the page keeps it (the language button never takes key focus itself).
    setFocusProxy(zone == Zone::Code ? m_field : nullptr);
    syncFocus(Qt::OtherFocusReason);
    refreshFocusLook();
}

void ParentLoginScreen::syncFocus(Qt::FocusReason reason)
{
    // A dialog over the page keeps the keys; the page gets the focus back when it closes.
    if (Navigator *navigator = Navigator::of(this); navigator && navigator->isDialogOpen()) return;
    QWidget *target = m_zone == Zone::Code ? static_cast<QWidget *>(m_field) : this;
    if (window()->focusWidget() != target) target->setFocus(reason);
}

void ParentLoginScreen::refreshFocusLook()
{
    m_language->setFocused(languageButtonHasFocus());
    m_codeArea->update();
}

bool ParentLoginScreen::languageButtonHasFocus() const
{
    // The window's focus widget, so that the ring stays while another window is active.
    return m_zone == Zone::Language && window()->focusWidget() == this;
}

void ParentLoginScreen::focusInEvent(QFocusEvent *event)
{
    Page::focusInEvent(event);
    refreshFocusLook();
}

void ParentLoginScreen::focusOutEvent(QFocusEvent *event)
{
    Page::focusOutEvent(event);
    // A dialog over the page takes the ring away; it comes back with the focus.
    refreshFocusLook();
}

bool ParentLoginScreen::focusNextPrevChild(bool)
{
    // Tab walks Qt's chain, not the screen's model: it moves nothing here.
    return true;
}

bool ParentLoginScreen::onPopRequested()
{
    confirmExit();
    return false;
}

void ParentLoginScreen::retranslate()
{
    m_title->setText(i18n::tr(QStringLiteral("parent_login_title")));
    m_subtitle->setText(i18n::tr(QStringLiteral("parent_login_subtitle")));
    m_scanText->setText(i18n::tr(QStringLiteral("scan_to_register")));
    refreshLanguageLabel();
}

void ParentLoginScreen::refreshLanguageLabel()
{
    auto *settings = holder<SettingsCubit>();
    const QString language = settings ? settings->state()->uiLanguage : getSavedLanguageCode();
    m_language->setLabel(language == QLatin1String("ar_SA") ? QStringLiteral("English")
                                                             : QStringLiteral("العربية"));
    layoutChildren();
}

void ParentLoginScreen::followDirection()
{
    // The row stays left to right; the card and the panel read in the interface's direction.
    m_card->setLayoutDirection(layoutDirection());
    m_qrPanel->setLayoutDirection(layoutDirection());
}

void ParentLoginScreen::layoutChildren()
{
    QFont title = MyThemApp::textStyle(MyThemApp::TextSlot::titleLarge);
    title.setWeight(QFont::ExtraBold);
    m_title->setFont(title);
    m_scroll->setGeometry(rect());
    if (!m_logo->pixmap().isNull()) m_logo->move((width() - m_logo->width()) / 2, kLogoTop);
    const QSize button = m_language->sizeHint();
    m_language->setGeometry(width() - kCornerInset - button.width(), kCornerInset, button.width(), button.height());
    m_logo->raise();
    m_language->raise();
}

QCoro::Task<> ParentLoginScreen::loadBackground()
{
    QPointer<ParentLoginScreen> self(this);
    auto *device = holder<DeviceAuthBloc>();
    if (!device) co_return;
    DeviceApi &api = device->deviceApi();
    const std::optional<QString> address = co_await api.fetchAuthBackground();
    if (!self || !address) co_return;
    m_backgroundUrl = address;
    update();
    const QPixmap picture = co_await NetworkImageLoader::instance().load(QUrl(*address));
    if (!self) co_return;
    m_background = picture;
    m_scaledBackground = QPixmap();
    update();
}

void ParentLoginScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(MyThemApp::kPlainBackground));
    if (!m_background.isNull()) {
        const qreal dpr = devicePixelRatioF();
        // Cover: fill the page, cropping what overflows, centred.
        if (m_scaledBackground.isNull() || m_scaledBackground.size() != size() * dpr)
            m_scaledBackground = coverPixmap(m_background, size(), dpr);
        p.drawPixmap(0, 0, m_scaledBackground);
    }
    QLinearGradient shade(0, 0, 0, height());
    shade.setColorAt(0, QColor(0, 0, 0, 255));
    shade.setColorAt(0.4, QColor::fromRgba(0xE6000000));
    shade.setColorAt(1, QColor::fromRgba(0x66000000));
    p.fillRect(rect(), shade);
}

void ParentLoginScreen::resizeEvent(QResizeEvent *event)
{
    Page::resizeEvent(event);
    layoutChildren();
}

void ParentLoginScreen::showEvent(QShowEvent *event)
{
    Page::showEvent(event);
    layoutChildren();
    if (!m_firstShow) return;
    m_firstShow = false;
    // After the first frame, the code field takes the focus.
    QPointer<ParentLoginScreen> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && self->isVisible()) self->focusCodeField();
    });
}

void ParentLoginScreen::keyPressEvent(QKeyEvent *event)
{
    // Keys reach here from whichever of the page's widgets holds the Qt focus (the field passes on
    // what it does not consume); the model alone says what they do.
    const ParentLoginFocus::Result result = ParentLoginFocus::next(m_zone, Keys::normalize(event, layoutDirection()));
    switch (result.action) {
    case ParentLoginFocus::Action::PassOn: event->ignore(); return;
    case ParentLoginFocus::Action::Handled:
        if (result.zone != m_zone) setZone(result.zone);
        break;
    case ParentLoginFocus::Action::ToggleLanguage: toggleLanguage(); break;
    case ParentLoginFocus::Action::ConfirmExit: confirmExit(); break;
    }
    event->accept();
}

void ParentLoginScreen::changeEvent(QEvent *event)
{
    Page::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) followDirection();
}

bool ParentLoginScreen::event(QEvent *event)
{
    const bool result = Page::event(event);
    // The window coming back: the keys go on from where the model says, whatever took the focus meanwhile.
    if (event->type() == QEvent::WindowActivate && isVisible()) {
        syncFocus(Qt::ActiveWindowFocusReason);
        refreshFocusLook();
    }
    return result;
}

bool ParentLoginScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        if (event->type() == QEvent::FocusIn) onCodeFocusIn(static_cast<QFocusEvent *>(event)->reason());
        refreshFocusLook();
    }
    return Page::eventFilter(watched, event);
}
