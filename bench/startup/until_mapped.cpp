// Runs a program and ends when the program's first top-level window is mapped on the X display,
// so that a benchmark runner times start-up from exec to the first window on the screen.
// usage: until_mapped <program> [argument...]    exit code 0 once a window is mapped
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

struct XcbDisconnect {
  void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, XcbDisconnect>;

struct FreeEvent {
  void operator()(xcb_generic_event_t* event) const { std::free(event); }
};
using Event = std::unique_ptr<xcb_generic_event_t, FreeEvent>;

// Ends the child however this program ends: its shutdown is not part of its start-up.
class Child {
 public:
  explicit Child(pid_t pid) : pid_(pid) {}
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  // Whether the child has ended on its own, before showing a window.
  bool ended() {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
    pid_ = 0;
    return true;
  }

 private:
  pid_t pid_;
};

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 2) {
    std::fputs("usage: until_mapped <program> [argument...]\n", stderr);
    return 2;
  }
  Connection x(xcb_connect(nullptr, nullptr));
  if (xcb_connection_has_error(x.get())) {
    std::fputs("until_mapped: no X display\n", stderr);
    return 2;
  }
  xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x.get())).data->root;
  // Every window mapped as a child of the root: the top-level windows of every client.
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_request_check(x.get(), xcb_change_window_attributes_checked(x.get(), root, XCB_CW_EVENT_MASK, &mask));

  const pid_t pid = fork();
  if (pid < 0) return 2;
  if (pid == 0) {
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  Child child(pid);
  const int fd = xcb_get_file_descriptor(x.get());
  for (;;) {
    while (Event event{xcb_poll_for_event(x.get())}) {
      if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY) continue;
      const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
      // Menus and tool tips map themselves; a window of the program's own is managed.
      if (map->event == root && !map->override_redirect) return 0;
    }
    if (xcb_connection_has_error(x.get())) return 2;
    if (child.ended()) {
      std::fputs("until_mapped: the program ended without mapping a window\n", stderr);
      return 1;
    }
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(fd, &readable);
    timeval wait{0, 20000};
    select(fd + 1, &readable, nullptr, nullptr, &wait);
  }
}
