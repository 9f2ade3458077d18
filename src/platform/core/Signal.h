#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace gl {

// Listeners added and removed at run time. A listener removed while the signal fires is not
// called again; one added while it fires waits for the next raise.
template <class... Args>
class Signal {
 public:
  using Fn = std::function<void(Args...)>;
  int AddListener(Fn fn) {
    int id = nextId_++;
    listeners_.push_back({id, std::make_shared<Fn>(std::move(fn))});
    return id;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }
  void Invoke(Args... args) const {
    auto copy = listeners_;
    for (auto& [id, fn] : copy) {
      bool still = false;
      for (auto& l : listeners_) still |= l.first == id;
      if (still) (*fn)(args...);
    }
  }

 private:
  std::vector<std::pair<int, std::shared_ptr<Fn>>> listeners_;
  int nextId_ = 1;
};

}  // namespace gl
