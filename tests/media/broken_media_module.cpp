// A media module whose factory needs a function that no loaded library provides, as when a
// library the real module links is missing or too old. Loading it must fail cleanly.
extern "C" void quillon_function_nobody_provides();

extern "C" __attribute__((visibility("default"))) void* quillon_create_media_module()
{
    quillon_function_nobody_provides();
    return nullptr;
}
