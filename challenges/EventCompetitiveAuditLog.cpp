// The audit log's section of the support mail.
#include "challenges/EventCompetitiveAuditLog.h"

#include "core/UserData.h"

std::optional<std::string> EventCompetitiveAuditLog::BuildSupportSection() {
    const std::optional<std::string> row =
        UserData::ReadData(UserData::RowData::EVENT_COMPETITIVE_AUDIT, false);
    if (!row || row->empty())
        return std::nullopt;
    return "CompetitiveAudit: " + *row;
}
