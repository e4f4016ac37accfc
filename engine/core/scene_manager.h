#pragma once
/// Scenes and the build list.
///
/// A scene is a set of root objects. The build list names the scenes the game can load, by
/// index and name; each entry knows how to build its objects (the data layer registers scene
/// files here). Loads replace the current scene at the end of the frame in which they are
/// asked for; objects marked to survive loads stay. An asynchronous load prepares the scene
/// (reads and checks its data) on a worker thread while the old scene keeps running; its
/// progress runs from 0 to 0.9 while preparing, and it completes (progress 1, done) when the
/// new scene has replaced the old one.
///
/// A load that fails (its preparer returns nothing, its builder returns false) logs one line,
/// the reason its preparer or builder gave through explainFailure() ("<file>: <path>: <reason>"),
/// keeps or leaves what it could and counts in loadFailures(); the app stops on it, since the
/// game cannot go on without its scenes.

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mk {

class Engine;
class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    size_t rootCount() const { return roots_.size(); }

    // Used by the engine when objects are created, reparented or destroyed.
    void adopt(std::unique_ptr<GameObject> root);
    std::unique_ptr<GameObject> release(GameObject* root);

private:
    friend class GameObject;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

/// Progress of an asynchronous scene load (shared between the caller and the manager).
class AsyncOperation {
public:
    /// 0 to 0.9 while preparing, 1 once the new scene is active.
    float progress() const { return progress_.load(); }
    bool isDone() const { return done_.load(); }
    /// True when the load was refused or its preparation failed (then it never becomes done).
    bool failed() const { return failed_.load(); }
    /// While false, the load is held: prepared, it waits at progress 0.9 instead of replacing
    /// the scene. It replaces it at the first frame end after this turns true, waiting then for
    /// what is left of the preparation (as a plain load would do it all then). A scene can so
    /// be prepared well before the moment it is wanted (the splash readies the menu behind it).
    /// True by default. Main thread.
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    std::atomic<float> progress_{0.f};
    std::atomic<bool> done_{false};
    std::atomic<bool> failed_{false};
};

class SceneManager {
public:
    /// Reads a scene's data ahead of building it; may run on a worker thread. Reports its own
    /// progress (0..1) through the callback. Returns nullptr on failure (after explainFailure).
    using Preparer = std::function<std::shared_ptr<void>(const std::function<void(float)>&)>;
    /// Builds the scene's objects on the main thread from what the preparer returned.
    using Builder = std::function<bool(Engine&, Scene&, const std::shared_ptr<void>& prepared)>;

    explicit SceneManager(Engine& engine);
    ~SceneManager();

    /// Appends a scene to the build list; returns its build index.
    int addScene(std::string name, Builder build, Preparer prepare = {});
    int sceneCount() const { return static_cast<int>(entries_.size()); }
    /// Build index of the named scene, or -1.
    int buildIndexOf(std::string_view name) const;
    std::string sceneName(int buildIndex) const;
    void clearBuildList() { entries_.clear(); }

    /// Replaces the current scene at the end of this frame. Unknown names or indices log a
    /// clear error, change nothing and return false.
    bool loadScene(std::string_view name);
    bool loadScene(int buildIndex);
    /// 0 (the default): an asynchronous load ends at the first frame end after its worker is
    /// done, whenever that is. frames > 0: it ends at its frames-th frame end after the request,
    /// waiting for the worker then if it is not done, and its progress climbs by frame; the
    /// headless app uses this so that a seeded run is the same frame for frame.
    void setLoadFrames(int frames) { loadFrames_ = frames; }
    int loadFrames() const { return loadFrames_; }
    /// Loads in the background; returns a handle whose progress the caller can show.
    std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex);

    Scene& activeScene() { return *active_; }
    const Scene& activeScene() const { return *active_; }
    /// Loads the pending scene now (used at start-up, before the first frame).
    void loadNow(int buildIndex);
    bool loadPending() const { return pending_ >= 0; }

    /// A preparer or builder says why it is about to fail (on its own thread); the load that is
    /// running there logs it as its one line. Without it the line names the scene only.
    static void explainFailure(std::string why);
    /// Loads that failed since start-up, and the line the last one logged.
    int loadFailures() const { return loadFailures_; }
    const std::string& lastFailure() const { return lastFailure_; }

    /// Called by the engine at the end of each frame.
    void endOfFrame();
    /// Waits for the worker threads of asynchronous loads and drops those loads (the engine
    /// does this first when it shuts down: a preparer may use systems that are about to go).
    void abandonAsyncLoads();

private:
    struct Entry {
        std::string name;
        Builder build;
        Preparer prepare;
    };
    struct Prepared {
        std::shared_ptr<void> data;  ///< nullptr: the preparation failed
        std::string failure;         ///< what its preparer explained
    };
    struct AsyncLoad {
        int index;
        std::shared_ptr<AsyncOperation> op;
        std::future<Prepared> future;
        int framesSeen = 0;  ///< frame ends since the request (loads by frame count)
        bool wasHeld = false;  ///< seen held at a frame end (see allowSceneActivation)
    };
    static Prepared prepare(const Preparer& prep, const std::function<void(float)>& progress);
    void failed(int index, std::string why, const char* what);
    void activate(int index, const std::shared_ptr<void>& prepared);

    Engine& engine_;
    std::vector<Entry> entries_;
    std::unique_ptr<Scene> active_;
    int pending_ = -1;
    std::vector<AsyncLoad> async_;
    int loadFailures_ = 0;
    std::string lastFailure_;
    int loadFrames_ = 0;
};

}  // namespace mk
