#pragma once
/// Helpers shared by the console's command files (not for game code).

#include <string>

#include <nlohmann/json.hpp>

#include "engine/data/console.h"
#include "engine/data/data_value.h"

namespace mk {

struct FieldType;
class GameObject;

/// A finite number in s (the whole of it).
bool consoleNumber(const std::string& s, double& out);
/// The same, within float range, for values the command narrows to a float (coordinates).
bool consoleFloat(const std::string& s, double& out);
/// A field value as JSON (enumerations by name, rotations as Euler degrees, refs as paths).
nlohmann::json dataToJson(const DataValue& v, const FieldType* type);
/// The object at path (inactive ones too), or nullptr with fail set.
GameObject* consoleObject(Console& c, const std::string& path, ConsoleReply& fail);
/// Presses the left button / touch 0 at p in the next frame and releases it in the one after;
/// answers value when both frames have run.
Console::Pending pressAndRelease(Console& c, Vec2 p, nlohmann::json value);

}  // namespace mk
