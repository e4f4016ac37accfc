#pragma once
/// Scene files in the build list. Each data scene is registered with the core SceneManager:
/// its Preparer reads and checks content/scenes/<Name>.json (on the worker thread of an async
/// load), its Builder creates the objects on the main thread. A file that does not read cleanly
/// fails its load with one log line ("<file>: <JSON path>: <reason>"), see SceneManager.

#include <filesystem>
#include <string>

#include "engine/data/data_parser.h"

namespace mk {

class Engine;
class TemplateLibrary;

/// Reads a whole text file (at most 64 MB); false with error set when it cannot.
bool readTextFile(const std::filesystem::path& p, std::string& out, std::string& error);

/// Reads and checks a scene file (any thread; templates come from library).
ParseResult<SceneDesc> readSceneFile(TemplateLibrary& library, const std::filesystem::path& file,
                                     const std::function<void(float)>& progress = {});
/// Reads and checks scene text (tests, the fuzzer). file is the name used in messages.
ParseResult<SceneDesc> readSceneText(TemplateLibrary& library, std::string_view text, const std::string& file,
                                     const std::function<void(float)>& progress = {});

/// Runs the work ahead (TypeInfo::prepare) of every component of a checked scene that has some;
/// the scene's preparer does this on its thread after reading the file.
void prepareComponents(const SceneDesc& scene);

/// Builds a checked scene as roots of the current scene. Main thread; the caller holds a
/// creation batch (the scene manager does). On failure nothing is left and error says why.
bool buildScene(Engine& engine, const SceneDesc& scene, std::string& error);
/// Builds a checked scene into the current scene now, in its own creation batch (tests, tools).
bool addSceneObjects(Engine& engine, const SceneDesc& scene, std::string& error);

/// Appends <contentDir>/scenes/<name>.json to the build list; returns its build index.
int addDataScene(Engine& engine, const std::string& name);

}  // namespace mk
