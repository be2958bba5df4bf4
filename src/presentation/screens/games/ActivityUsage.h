#pragma once
#include <QString>
#include <optional>

#include "repository/models/FamilyMember.h"

namespace ActivityUsage {
// The selected child, if any.
std::optional<FamilyMember> selectedChild();
// Reports a usage section for the selected child without waiting for it; nothing without a child.
void report(const QString &section, std::optional<QString> detail = std::nullopt);
} // namespace ActivityUsage
