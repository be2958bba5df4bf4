/*
 * Pages take focus by tab or click and paint no background of their own.
 */
#include "platform/ui/Page.h"

Page::Page(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(false);
}
