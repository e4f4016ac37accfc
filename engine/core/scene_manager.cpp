#include "engine/core/scene_manager.h"

#include <algorithm>
#include <chrono>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace mk {

namespace {
// The reason a preparer or builder gave on this thread, read by the load that called it.
thread_local std::string t_failure;
}  // namespace

Scene::~Scene() = default;

void Scene::adopt(std::unique_ptr<GameObject> root) {
    root->scene_ = this;
    roots_.push_back(std::move(root));
}

std::unique_ptr<GameObject> Scene::release(GameObject* root) {
    auto it = std::find_if(roots_.begin(), roots_.end(),
                           [&](const std::unique_ptr<GameObject>& p) { return p.get() == root; });
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<GameObject> out = std::move(*it);
    roots_.erase(it);
    return out;
}

SceneManager::SceneManager(Engine& engine)
    : engine_(engine), active_(std::make_unique<Scene>("", -1)) {}

SceneManager::~SceneManager() { abandonAsyncLoads(); }

void SceneManager::abandonAsyncLoads() {
    for (auto& a : async_) {
        if (a.future.valid()) a.future.wait();
        a.op->failed_ = true;
    }
    async_.clear();
}

void SceneManager::explainFailure(std::string why) { t_failure = std::move(why); }

SceneManager::Prepared SceneManager::prepare(const Preparer& prep, const std::function<void(float)>& progress) {
    if (!prep) return {std::make_shared<int>(0), {}};
    t_failure.clear();
    Prepared out{prep(progress), {}};
    if (!out.data) out.failure = std::move(t_failure);
    t_failure.clear();
    return out;
}

void SceneManager::failed(int index, std::string why, const char* what) {
    if (why.empty()) why = "scene '" + sceneName(index) + "' " + what;
    ++loadFailures_;
    lastFailure_ = why;
    Log::error(why);
}

int SceneManager::addScene(std::string name, Builder build, Preparer prepare) {
    entries_.push_back({std::move(name), std::move(build), std::move(prepare)});
    return static_cast<int>(entries_.size()) - 1;
}

int SceneManager::buildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string SceneManager::sceneName(int i) const {
    return i >= 0 && i < sceneCount() ? entries_[static_cast<size_t>(i)].name : std::string();
}

bool SceneManager::loadScene(std::string_view name) {
    int i = buildIndexOf(name);
    if (i < 0) {
        Log::error("cannot load scene '" + std::string(name) + "': no scene of that name in the build list");
        return false;
    }
    return loadScene(i);
}

bool SceneManager::loadScene(int i) {
    if (i < 0 || i >= sceneCount()) {
        Log::error("cannot load scene " + std::to_string(i) + ": the build list has " +
                   std::to_string(sceneCount()) + " scenes");
        return false;
    }
    pending_ = i;
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(std::string_view name) {
    int i = buildIndexOf(name);
    if (i < 0) {
        Log::error("cannot load scene '" + std::string(name) + "': no scene of that name in the build list");
        auto op = std::make_shared<AsyncOperation>();
        op->failed_ = true;
        return op;
    }
    return loadSceneAsync(i);
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int i) {
    auto op = std::make_shared<AsyncOperation>();
    if (i < 0 || i >= sceneCount()) {
        Log::error("cannot load scene " + std::to_string(i) + ": the build list has " +
                   std::to_string(sceneCount()) + " scenes");
        op->failed_ = true;
        return op;
    }
    Preparer prep = entries_[static_cast<size_t>(i)].prepare;
    AsyncLoad load{i, op, {}};
    // By frame count, the progress the game sees is the frames' (endOfFrame), not the worker's.
    const bool workerReports = loadFrames_ <= 0;
    load.future = std::async(std::launch::async, [prep, op, workerReports]() -> Prepared {
        auto report = [op, workerReports](float p) {
            if (workerReports) op->progress_ = 0.9f * std::clamp(p, 0.f, 1.f);
        };
        Prepared out = prepare(prep, report);
        report(1.f);
        return out;
    });
    async_.push_back(std::move(load));
    return op;
}

void SceneManager::loadNow(int i) {
    if (i < 0 || i >= sceneCount()) {
        loadScene(i);  // logs
        return;
    }
    pending_ = -1;
    const Entry& e = entries_[static_cast<size_t>(i)];
    Prepared prepared = prepare(e.prepare, [](float) {});
    if (!prepared.data) {
        failed(i, std::move(prepared.failure), "could not be prepared; the current scene stays");
        return;
    }
    activate(i, prepared.data);
}

void SceneManager::activate(int i, const std::shared_ptr<void>& prepared) {
    // The old scene goes first (its objects get onDisable/onDestroy), then the new one is built
    // inside a creation batch so that references resolve before anything wakes.
    engine_.prefs().flush();
    std::unique_ptr<Scene> old = std::move(active_);
    active_ = std::make_unique<Scene>(entries_[static_cast<size_t>(i)].name, i);
    while (!old->roots().empty()) engine_.destroyNow(old->roots().back().get());
    old.reset();
    for (auto& s : engine_.systems_) s->sceneChanged(engine_);
    bool ok;
    t_failure.clear();
    {
        Engine::CreationBatch batch(engine_);
        ok = entries_[static_cast<size_t>(i)].build(engine_, *active_, prepared);
    }
    if (!ok) failed(i, std::move(t_failure), "failed to build completely");
    t_failure.clear();
}

void SceneManager::endOfFrame() {
    // An asynchronous load whose preparation finished replaces the scene now.
    for (size_t k = 0; k < async_.size();) {
        AsyncLoad& a = async_[k];
        const bool held = !a.op->allowSceneActivation;
        if (loadFrames_ > 0) {
            // By frame count: the load ends in its loadFrames_-th frame however long the worker
            // takes (waiting for it then), so a seeded headless run is the same every time.
            if (++a.framesSeen < loadFrames_) {
                a.op->progress_ = 0.9f * static_cast<float>(a.framesSeen) / static_cast<float>(loadFrames_);
                ++k;
                continue;
            }
            if (held) {
                a.op->progress_ = 0.9f;
                ++k;
                continue;
            }
            a.future.wait();
        } else if (held) {
            a.wasHeld = true;
            ++k;
            continue;
        } else if (!a.wasHeld && a.future.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++k;
            continue;
        }
        // A load that was held ends in the frame it is let go, waiting for the rest of its
        // preparation then, as a plain load would have done all of it.
        a.future.wait();
        Prepared prepared = a.future.get();
        auto op = a.op;
        int index = a.index;
        async_.erase(async_.begin() + static_cast<long>(k));
        if (!prepared.data) {
            failed(index, std::move(prepared.failure), "could not be prepared; the current scene stays");
            op->failed_ = true;
            continue;
        }
        if (pending_ >= 0) continue;  // a plain load asked for later wins
        activate(index, prepared.data);
        op->progress_ = 1.f;
        op->done_ = true;
        return;  // one scene change per frame
    }
    if (pending_ >= 0) {
        int i = pending_;
        loadNow(i);
    }
}

}  // namespace mk
