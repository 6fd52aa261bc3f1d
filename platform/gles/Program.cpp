/*
 * Compiles the vertex stage, then the fragment stage, then links them, stopping at the first
 * failure, so why tells of one error only and is left untouched on success.
 */
#include "platform/gles/Program.h"

namespace df::gles {

namespace {

GLuint Compile(GLenum type, const char* source, std::string& why) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        // GL cuts the log to 1023 characters and a terminator, so a long one loses its end.
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        why = std::string("a shader does not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLuint LinkProgram(const char* vertex, const char* fragment, std::string& why) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, why);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, why);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Still attached, the shaders are only flagged here; GL frees them along with the program, so
    // neither path below has to.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        why = std::string("the shaders do not link: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace df::gles
