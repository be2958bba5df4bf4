/*
 * Builds one child's PIN prompt: the avatar, a title naming the child, a hidden refusal line and a
 * PinKeypad. The keypad's submit, close and exit-lit callbacks are re-emitted as this widget's own
 * signals. setRefusal shows or clears the refusal and sets the keypad's error state to match.
 * retranslate rebuilds the title from the stored name when the language changes.
 */
#include "presentation/screens/children/ChildPinPrompt.h"

#include "helpers/Translator.h"
#include "presentation/screens/children/ChildPromptAvatar.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/PinKeypad.h"
#include "presentation/widgets/PlainLabel.h"

#include <QLabel>
#include <QVBoxLayout>

ChildPinPrompt::ChildPinPrompt(const FamilyMember &child, bool refused, QWidget *parent)
    : QWidget(parent), m_childId(child.id), m_childName(child.name)
{
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setMaximumWidth(kMaxWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_avatar = new ChildPromptAvatar(child.avatarUrl, this);
    column->addWidget(m_avatar, 0, Qt::AlignHCenter);
    m_title = plainLabel(QString(), MyThemApp::font(15, QFont::Bold), MyThemApp::secondary(), this);
    column->addWidget(m_title);
    m_message = plainLabel(QString(), MyThemApp::font(13, QFont::DemiBold), MyThemApp::danger(), this);
    // Stays hidden until setRefusal brings a message.
    m_message->hide();
    column->addWidget(m_message);

    m_keypad = new PinKeypad([this](const QString &digits) { Q_EMIT submitted(digits); },
                             [this] { Q_EMIT closed(); }, [this](bool lit) { Q_EMIT exitLitChanged(lit); },
                             refused, 4, this);
    column->addWidget(m_keypad, 0, Qt::AlignHCenter);
    // Every key goes to the keypad, also after a click elsewhere on the prompt.
    setFocusProxy(m_keypad);
    // Sets the title now; later language changes need retranslate again.
    retranslate();
}

void ChildPinPrompt::setRefusal(const std::optional<QString> &message)
{
    m_message->setText(message.value_or(QString()));
    // Any message, even an empty string, shows the line and sets the keypad error; only nullopt
    // clears both.
    m_message->setVisible(message.has_value());
    m_keypad->setError(message.has_value());
}

void ChildPinPrompt::retranslate()
{
    m_title->setText(i18n::tr(QStringLiteral("enter_pin_for"), {{QStringLiteral("name"), m_childName}}));
}

QString ChildPinPrompt::titleText() const { return m_title->text(); }
// A hidden line reports empty even if it still holds the text of an earlier refusal.
QString ChildPinPrompt::messageText() const { return m_message->isHidden() ? QString() : m_message->text(); }
