package com.quova.collection;

import android.util.Log;

import org.libsdl.app.SDLActivity;

/**
 * The collection's activity: SDL's activity runs the native game (libmain.so's SDL_main); this
 * class names the libraries to load and answers the game's calls to its host.
 */
public class QuovaActivity extends SDLActivity {
    private static final String TAG = "quova";

    /**
     * The shared libraries, in load order: SDL first, the game's library "main" last. A library
     * linked statically into libmain.so is left out.
     */
    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "SDL2_image", "SDL2_ttf", "openal", "main"};
    }

    /**
     * The game's one call into the host, made from the native thread: a kind and a parameter in,
     * an answer out. The game reports "LevelNum" with the new level number when a level is
     * solved. Nothing here needs an answer yet; never returns null.
     */
    public String callNative(String type, String param) {
        Log.i(TAG, "callNative " + type + " " + param);
        return "";
    }
}
