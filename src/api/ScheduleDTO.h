#pragma once

#include "api/RelationshipDTO.h"

#include <QDateTime>

#include <optional>
#include <string>

namespace ostrel {

/// One airing on a station ("schedules"), related to its "program" and "series".
struct ScheduleDTO {
    std::string id;
    std::string label;
    bool audioDescription = false;
    std::string rating;
    QDateTime startTime;
    QDateTime endTime;
    bool isNew = false; // the attribute "new"
    std::optional<Relationships> relationships;

    static constexpr const char* resourceType = "schedules";
    static constexpr const char* fields = "startTime,endTime,label,new,audioDescription,rating";
    static Result<ScheduleDTO> decode(const Json& json);
};

/// One programme ("programs").
struct ProgramDTO {
    std::string id;
    std::string title;
    std::string longDescription;

    static constexpr const char* entityType = "programs";
    static constexpr const char* fields = "title,longDescription";
    static Result<ProgramDTO> decode(const Json& json);
};

} // namespace ostrel
