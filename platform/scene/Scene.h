#pragma once

// Scene: a set of root scene objects. Roots keep their creation order. Nodes in a scene that is not
// loaded (the template store) never run hooks.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace m3::plat {

class Node;
class SceneManager;

class Scene {
public:
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }

    std::size_t rootCount() const { return roots_.size(); }
    Node& root(std::size_t index) const;  // asserts index < rootCount()
    Node& createRoot(std::string name);   // appended as the last root, active

    // The first active node with this name: roots in order, each depth-first.
    Node* findByName(std::string_view name) const;

private:
    friend class Node;
    friend class SceneManager;

    Scene(SceneManager& manager, std::string name, bool loaded);

    SceneManager& manager_;
    std::string name_;
    bool loaded_;
    std::vector<std::unique_ptr<Node>> roots_;
};

}  // namespace m3::plat
