// STUB: removed when the window platform lands.
namespace kestra {}
