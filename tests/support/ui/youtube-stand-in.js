// A stand-in for the YouTube iframe API script, for tests: `YT.Player` plays the clip served
// next to this script at "clip/<video id>.webm" in a video element, and answers the calls and
// state events the application uses, as the real player does.
(function () {
  "use strict";
  var base = document.currentScript ? document.currentScript.src : window.location.href;
  var PlayerState = { UNSTARTED: -1, ENDED: 0, PLAYING: 1, PAUSED: 2, BUFFERING: 3, CUED: 5 };

  function Player(element, options) {
    options = options || {};
    var events = options.events || {};
    var vars = options.playerVars || {};
    var target = typeof element === "string" ? document.getElementById(element) : element;
    var video = document.createElement("video");
    var self = this;
    var state = PlayerState.UNSTARTED;
    var ready = false;
    var failed = false;

    video.id = target.id;
    video.style.cssText = "display:block;width:100%;height:100%;background:#000";
    video.preload = "auto";
    target.parentNode.replaceChild(video, target);

    function fire(name, data) {
      if (typeof events[name] === "function") events[name]({ target: self, data: data });
    }
    function setState(next) {
      if (failed || next === state) return;
      state = next;
      fire("onStateChange", next);
    }
    function start() {
      var started = video.play();
      if (started && typeof started.catch === "function") started.catch(function () {});
    }

    // What the page last asked for: play or pause. A reload after an error resumes it, never
    // what was playing when the error came.
    var wantsPlay = false;
    // While the clip is reloaded after an error: the position to go back to (seeks meanwhile
    // move it), and the element's own events are not the player's.
    var reloading = false;
    var resumeAt = 0;

    video.addEventListener("loadedmetadata", function () {
      if (ready || failed) return;
      ready = true;
      fire("onReady");
      if (vars.autoplay) {
        wantsPlay = true;
        start();
      } else setState(PlayerState.CUED);
    });
    video.addEventListener("playing", function () { if (!reloading) setState(PlayerState.PLAYING); });
    video.addEventListener("waiting", function () { if (!reloading) setState(PlayerState.BUFFERING); });
    video.addEventListener("pause", function () { if (!video.ended && !reloading) setState(PlayerState.PAUSED); });
    video.addEventListener("ended", function () { setState(PlayerState.ENDED); });
    var retries = 0;
    video.addEventListener("error", function () {
      if (failed) return;
      // A loaded machine can drop the local connection or the decoder now and then; the real
      // player retries too. A clip that fails a fourth time fails.
      if (retries < 3) {
        ++retries;
        reloading = true;
        resumeAt = video.currentTime;
        video.load();
        video.addEventListener("loadedmetadata", function again() {
          video.removeEventListener("loadedmetadata", again);
          video.currentTime = resumeAt;
          reloading = false;
          if (wantsPlay) start();
          else setState(PlayerState.PAUSED);
        });
        return;
      }
      failed = true;
      // 5: the HTML5 player cannot play the video.
      fire("onError", 5);
    });

    this.playVideo = function () {
      wantsPlay = true;
      if (ready && !reloading) start();
    };
    this.pauseVideo = function () {
      wantsPlay = false;
      video.pause();
      if (reloading) setState(PlayerState.PAUSED);
    };
    this.seekTo = function (seconds) {
      var at = Math.max(0, Number(seconds) || 0);
      if (reloading) resumeAt = at;
      else video.currentTime = at;
    };
    this.getCurrentTime = function () { return reloading ? resumeAt : video.currentTime; };
    this.getDuration = function () { return isFinite(video.duration) ? video.duration : 0; };
    this.getPlayerState = function () { return state; };
    this.getIframe = function () { return video; };
    this.destroy = function () { video.pause(); video.removeAttribute("src"); video.load(); };

    video.src = new URL("clip/" + encodeURIComponent(String(options.videoId)) + ".webm", base).href;
  }

  window.YT = { Player: Player, PlayerState: PlayerState, loaded: 1 };
  if (typeof window.onYouTubeIframeAPIReady === "function") window.setTimeout(window.onYouTubeIframeAPIReady, 0);
})();
