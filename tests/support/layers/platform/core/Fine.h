#pragma once
#include "platform/core/RelativeUiInCore.h"
#include "repository/Records.h"
#include <QObject>
#include <QtCore/QString>
