#pragma once

class QLabel;
class QWidget;

// The application's logo standing still, `height` logical pixels high, at the pixel ratio of
// `parent`; it lets clicks through to what lies beneath.
QLabel *makeLogoLabel(int height, QWidget *parent);
