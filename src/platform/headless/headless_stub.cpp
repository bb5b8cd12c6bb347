// STUB: removed when the headless platform lands.
namespace kestra {}
