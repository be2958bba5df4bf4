/*
 * Styles the label once, when it is built: small bold letter-spaced white text on the theme's
 * alert colour, with rounded corners and padding, a fixed size and never any focus. The owner
 * supplies the text.
 */
#include "presentation/screens/player/LiveBadge.h"

#include "presentation/theme/MyThemApp.h"

LiveBadge::LiveBadge(QWidget *parent) : QLabel(parent)
{
    QFont f = MyThemApp::font(11, QFont::Bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    setFont(f);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setStyleSheet(QStringLiteral("QLabel { color: white; background-color: %1; border-radius: 4px;"
                                 " padding: 3px 8px; }")
                      .arg(MyThemApp::alertFill().name()));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
}
