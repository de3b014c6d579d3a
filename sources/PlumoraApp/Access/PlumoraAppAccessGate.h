#pragma once

#include "PlumoraAppSupport/TextEnum.h"
#include "PlumoraCore/Models/PlumoraAppAccessGateRecord.h"
#include "PlumoraCore/Models/PlumoraLinkedWallet.h"

#include <optional>

namespace plumora {

// The gate's verdict for the current profile. `allowed` may carry the record it came from,
// `blocked` always does; `disabled` (the gate is switched off) and `guest` carry none.
class PlumoraAppAccessState
{
public:
    enum class Kind { allowed, blocked, disabled, guest };

    static PlumoraAppAccessState allowed(std::optional<PlumoraAppAccessGateRecord> record = std::nullopt)
    {
        return {Kind::allowed, std::move(record)};
    }
    static PlumoraAppAccessState blocked(PlumoraAppAccessGateRecord record)
    {
        return {Kind::blocked, std::move(record)};
    }
    static PlumoraAppAccessState disabled() { return {Kind::disabled, std::nullopt}; }
    static PlumoraAppAccessState guest() { return {Kind::guest, std::nullopt}; }

    Kind kind() const { return m_kind; }
    const std::optional<PlumoraAppAccessGateRecord>& record() const { return m_record; }

    bool operator==(const PlumoraAppAccessState&) const = default;

private:
    PlumoraAppAccessState(Kind kind, std::optional<PlumoraAppAccessGateRecord> record)
        : m_kind(kind), m_record(std::move(record))
    {
    }

    Kind m_kind;
    std::optional<PlumoraAppAccessGateRecord> m_record;
};
PLUMORA_JSON_TEXT_ENUM(PlumoraAppAccessState::Kind, {PlumoraAppAccessState::Kind::allowed, "allowed"},
                       {PlumoraAppAccessState::Kind::blocked, "blocked"},
                       {PlumoraAppAccessState::Kind::disabled, "disabled"},
                       {PlumoraAppAccessState::Kind::guest, "guest"})

} // namespace plumora
