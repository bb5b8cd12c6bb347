// A stand-in for the desktop's notification service on a private session
// bus: owns org.freedesktop.Notifications and appends the summary of every
// notification it is asked to show, one line each, to the file it is given.
// Writes READY_FILE once it owns the name.
#include <gio/gio.h>

#include <cstdio>

namespace {

// GDBus checks the arguments of a call against these signatures before it hands the call on, so
// call() can unpack them without testing their types.
constexpr const char* kInterface = R"(<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
    </method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
  </interface>
</node>)";

const char* gLog = nullptr;
const char* gReady = nullptr;
guint gNext = 1;

void call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant* args,
          GDBusMethodInvocation* invocation, gpointer) {
  if (g_strcmp0(method, "Notify") == 0) {
    const gchar* summary = nullptr;
    // Child 3 is the fourth argument, counted from 0. With "&s" the text still belongs to args, so
    // it is not freed here.
    g_variant_get_child(args, 3, "&s", &summary);
    if (FILE* f = std::fopen(gLog, "a")) {
      std::fprintf(f, "%s\n", summary);
      std::fclose(f);
    }
    // The ids count up from 1, and a notification gets its id even when the log could not be
    // opened.
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", gNext++));
  } else if (g_strcmp0(method, "GetCapabilities") == 0) {
    const gchar* caps[] = {"body", nullptr};
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
  } else if (g_strcmp0(method, "GetServerInformation") == 0) {
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "stand-in", "kestra", "1", "1.2"));
  } else {
    // CloseNotification is the one declared method left for this branch; it has no out arguments,
    // so the reply is empty.
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }
}

// The interface declares no properties, so the handlers for reading and writing them stay null.
const GDBusInterfaceVTable kVtable = {call, nullptr, nullptr, {}};

void acquired(GDBusConnection*, const gchar*, gpointer) {
  // The file stays empty; its existence is the signal.
  if (FILE* f = std::fopen(gReady, "w")) std::fclose(f);
}

// GDBus also calls this when it cannot connect to the bus, so the program ends then instead of
// waiting for ever.
void lost(GDBusConnection*, const gchar*, gpointer loop) { g_main_loop_quit(static_cast<GMainLoop*>(loop)); }

// Runs before the name is asked for, so the object already answers when READY_FILE appears.
void busAcquired(GDBusConnection* connection, const gchar*, gpointer) {
  GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(kInterface, nullptr);
  g_dbus_connection_register_object(connection, "/org/freedesktop/Notifications", info->interfaces[0], &kVtable,
                                    nullptr, nullptr, nullptr);
  // The registration holds its own reference to the interface description, so the parsed tree can
  // be let go here.
  g_dbus_node_info_unref(info);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: notification-standin LOG_FILE READY_FILE\n");
    return 2;
  }
  gLog = argv[1];
  gReady = argv[2];
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_bus_own_name(G_BUS_TYPE_SESSION, "org.freedesktop.Notifications", G_BUS_NAME_OWNER_FLAGS_NONE, busAcquired,
                 acquired, lost, loop, nullptr);
  g_main_loop_run(loop);
  return 0;
}
