#include "presentation/MyApp.h"

#include "helpers/Translator.h"
#include "logic/HolderRegistry.h"
#include "logic/OrientationRequest.h"
#include "platform/core/ToastBus.h"
#include "platform/ui/GamepadInput.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/SystemInterface.h"
#include "presentation/widgets/Toasts.h"
#include "platform/ui/Units.h"
#include "platform/ui/WindowFocus.h"
#include "presentation/Routes.h"
#include "presentation/screens/gate/ReminderGate.h"
#include "repository/locale/LanguageLocale.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QResizeEvent>
#include <QTranslator>

MyApp::MyApp(AppServices services, QWidget *parent)
    : QWidget(parent), m_services(std::move(services)), m_holders(std::make_unique<HolderRegistry>())
{
    setWindowTitle(QString::fromLatin1(title));
    setObjectName(QStringLiteral("MyApp"));

    // (1) Select, enter and return are the activate key in every screen's own key handler
    // (Keys::normalize); a game pad's D-pad, A and B come as the remote's arrows, select and back.
    m_gamepad = new GamepadInput(this, this);

    // (2) State holders, made at their first lookup.
    declareAppHolders(*m_holders, m_services);
    OrientationRequest::setHandler(&changeDeviceOrient);

    // (3) Screen-relative sizes follow this window.
    Units::setWindow(this);

    // Holders and services ask for toasts without knowing any view.
    connect(&ToastBus::instance(), &ToastBus::requested, this,
            [this](QObject *context, ToastBus::Kind kind, const QString &title, const QString &message) {
                auto *widget = qobject_cast<QWidget *>(context);
                if (!widget) widget = this;
                if (kind == ToastBus::Kind::Warning) showWarningToast(widget, title, message);
                else showSoftToast(widget, title, message);
            });

    // System bars hidden for the whole application.
    SystemInterface::setEnabledSystemUIMode(SystemInterface::UiMode::manual);

    // (4) The navigation shell with its routes and language, inside the reminder gate, which lays
    // its overlays over every page.
    m_navigator = new Navigator;
    Routes::registerAll(*m_navigator);
    m_gate = new ReminderGate(m_navigator, this);

    m_qtTranslator = new QTranslator(this);
    connect(&Translator::instance(), &Translator::localeChanged, this, &MyApp::applyLocale);
    // Setting the locale always announces it, which applies it here.
    Translator::instance().setLocale(localeFromCode(getSavedLanguageCode()));
}

MyApp::~MyApp()
{
    // Pages may still look up holders while they go; the navigator goes first.
    delete m_navigator;
    m_navigator = nullptr;
}

void MyApp::applyLocale()
{
    const auto locale = Translator::instance().currentLocale();
    const bool rtl = Translator::instance().isRightToLeft();
    const Qt::LayoutDirection direction = rtl ? Qt::RightToLeft : Qt::LeftToRight;
    qApp->setLayoutDirection(direction);
    setLayoutDirection(direction);
    m_navigator->setLayoutDirection(direction);

    // The toolkit's own texts for its standard controls follow the language.
    const QString language = locale ? locale->languageCode : QStringLiteral("en");
    QLocale::setDefault(QLocale(locale ? locale->name() : QStringLiteral("en_US")));
    QCoreApplication::removeTranslator(m_qtTranslator);
    if (m_qtTranslator->load(QStringLiteral("qtbase_") + language,
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(m_qtTranslator);

    m_navigator->retranslateAll();
}

void MyApp::start()
{
    if (m_navigator->depth() == 0) m_navigator->replaceAllNamed(QString::fromLatin1(Routes::splash));
    m_gamepad->start();
}

void MyApp::resizeEvent(QResizeEvent *event)
{
    // Nothing is shown while the window has no area.
    const QSize s = event->size();
    m_gate->setGeometry(rect());
    m_gate->setVisible(s.width() > 0 && s.height() > 0);
}

void MyApp::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // On a TV box's bare X session no window manager activates the window: it asks itself, or
    // the focus moves from code never reach the widgets.
    WindowFocus::activate(this);
}
