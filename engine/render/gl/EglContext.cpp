/*
 * Finds an EGL display, makes a GL ES 2 context on it and leaves that context current on the
 * calling thread. It prefers Mesa's surfaceless platform and falls back to the default display,
 * with a 1 x 1 pbuffer if contexts cannot be current without a surface. Each handle is stored once
 * it exists, so the destructor can undo an attempt that stopped half way.
 */
#include "engine/render/gl/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstring>

namespace engine::gl {

namespace {
// Matches whole names in a space-separated list: "EGL_foo" is not found in "EGL_foo_bar", as the
// character after the match must be a space or the end. A null list counts as empty.
bool hasExtension(const char* list, const char* name) {
    if (!list)
        return false;
    const size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)); p += n) {
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0'))
            return true;
    }
    return false;
}
}  // namespace

EglContext::~EglContext() {
    if (!display_)
        return;
    auto dpy = static_cast<EGLDisplay>(display_);
    // A context that is still current is only marked for deletion, so it is released first.
    eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_)
        eglDestroyContext(dpy, static_cast<EGLContext>(context_));
    if (surface_)
        eglDestroySurface(dpy, static_cast<EGLSurface>(surface_));
    eglTerminate(dpy);
}

bool EglContext::open(std::string& error) {
    EGLDisplay dpy = EGL_NO_DISPLAY;
    // Without a display this asks for client extensions; the answer is null where EGL has none to
    // report.
    const char* clientExts = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (hasExtension(clientExts, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay)
            dpy = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    }
    if (dpy == EGL_NO_DISPLAY)
        dpy = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    EGLint major = 0, minor = 0;
    if (dpy == EGL_NO_DISPLAY || !eglInitialize(dpy, &major, &minor)) {
        error = "no EGL display (is Mesa's EGL installed?)";
        return false;
    }
    // Stored only after initialisation succeeded, so the destructor terminates nothing that was
    // not started.
    display_ = dpy;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        error = "EGL has no OpenGL ES";
        return false;
    }
    const bool surfaceless =
        hasExtension(eglQueryString(dpy, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
    // The surface type defaults to windows, so it is set explicitly: 0 asks for no kind of
    // surface.
    const EGLint attrs[] = {EGL_RENDERABLE_TYPE,
                            EGL_OPENGL_ES2_BIT,
                            EGL_SURFACE_TYPE,
                            surfaceless ? 0 : EGL_PBUFFER_BIT,
                            EGL_RED_SIZE,
                            8,
                            EGL_GREEN_SIZE,
                            8,
                            EGL_BLUE_SIZE,
                            8,
                            EGL_ALPHA_SIZE,
                            8,
                            EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The call can succeed and still match nothing, hence the test of count.
    if (!eglChooseConfig(dpy, attrs, &config, 1, &count) || count < 1) {
        error = "EGL has no GL ES 2 configuration";
        return false;
    }
    const EGLint contextAttrs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, contextAttrs);
    if (ctx == EGL_NO_CONTEXT) {
        error = "EGL cannot make a GL ES 2 context";
        return false;
    }
    context_ = ctx;
    EGLSurface surface = EGL_NO_SURFACE;
    if (!surfaceless) {
        const EGLint pbuffer[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        surface = eglCreatePbufferSurface(dpy, config, pbuffer);
        if (surface == EGL_NO_SURFACE) {
            error = "EGL cannot make a pbuffer";
            return false;
        }
        surface_ = surface;
    }
    if (!eglMakeCurrent(dpy, surface, surface, ctx)) {
        error = "EGL cannot make the context current";
        return false;
    }
    // GL strings can be read only while a context is current.
    if (const GLubyte* name = glGetString(GL_RENDERER))
        renderer_ = reinterpret_cast<const char*>(name);
    return true;
}

}  // namespace engine::gl
